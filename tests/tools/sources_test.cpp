// The readers of the generator's other sources: the MML of the tunes and the
// text sprites.
#include <gtest/gtest.h>

#include "sample/music.h"
#include "sample/palette.h"
#include "sample/sprites.h"

namespace {

using sample::kTicksPerBeat;

// Each case sends one part through ParseScore, which fills the part in place, then checks its
// length in ticks, its note count and its last key. In the first case a quarter and two eighths
// make 1 + 1/2 + 1/2 = 2 beats.
TEST(Score, NotesTakeTheirLengthsDotsTiesAndRepeats) {
    struct Case {
        const char* mml;
        int ticks;   // the part's length
        int notes;
        int lastKey;
    };
    constexpr int q = kTicksPerBeat;
    // Keys count semitones with c of octave 4 at 60. In the fifth row > and < cancel out, so the b
    // of octave 5 is 60 + 12 + 11 = 83. Rows without o or l rely on the defaults, octave 4 and
    // quarter notes.
    const Case cases[] = {
        {"o4 c4 d8 e8", 2 * q, 3, 64},
        {"l8 c4. d", 2 * q, 2, 62},                 // a dot adds half
        {"c2 ^4 r4", 4 * q, 1, 60},                 // a tie lengthens the note, a rest only the part
        {"[c16 d16]4", 2 * q, 8, 62},               // a repeat
        {"o5 c+ d- > c < b", 4 * q, 4, 83},         // sharps, flats and octaves
        {"l8 n36 n42 | n38 n42", 2 * q, 4, 42},     // raw drum notes, bar lines
        {"l12 c d e", q, 3, 64},                    // triplets
    };
    for (const Case& c : cases) {
        sample::Score score{"t", "t", 120, true, {sample::ScorePart{"p", 0, 0, 100, 64, c.mml, {}, 0}}};
        ASSERT_TRUE(sample::ParseScore(score)) << c.mml;
        const sample::ScorePart& part = score.parts[0];
        EXPECT_EQ(part.lengthTicks, c.ticks) << c.mml;
        // A wrong count ends the test here, because back() below needs at least one note.
        ASSERT_EQ(static_cast<int>(part.notes.size()), c.notes) << c.mml;
        EXPECT_EQ(part.notes.back().key, c.lastKey) << c.mml;
    }
    // A tied half and a quarter sound together, 7/8 of three quarters.
    sample::Score tied{"t", "t", 120, true, {sample::ScorePart{"p", 0, 0, 100, 64, "c2 ^4", {}, 0}}};
    ASSERT_TRUE(sample::ParseScore(tied));
    // The 7/8 applies to the tied whole, 2.625 beats; shortening only the half would give 1.75 + 1
    // = 2.75.
    EXPECT_EQ(tied.parts[0].notes[0].length, 3 * q * 7 / 8);
}

TEST(Score, PartsThatDoNotLoopTogetherOrDoNotParseAreRefused) {
    // The first pair fails on length, two beats against one. The next three are an unclosed
    // repeat, an unknown command and a tie with no note before it, each written as two beats
    // beside a two-beat partner so that length alone does not explain the refusal.
    for (const auto& [first, second] : {std::pair{"c4 d4", "c4"}, std::pair{"c4 [d4", "c2"}, std::pair{"c4 w4", "c2"},
                                        std::pair{"c4 ^4", "^4 c4"}, std::pair{"c5", "c4"}}) {
        sample::Score score{"t", "t", 120, true,
                            {sample::ScorePart{"a", 0, 0, 100, 64, first, {}, 0}, sample::ScorePart{"b", 1, 0, 100, 64, second, {}, 0}}};
        EXPECT_FALSE(sample::ParseScore(score)) << first << " / " << second;
    }
}

TEST(Score, EveryTuneOfTheGameParsesAndLoopsOnABar) {
    for (const sample::Score& tune : sample::Tunes()) {
        // A length of zero would pass the remainder check below, so it is ruled out first.
        EXPECT_GT(tune.lengthTicks, 0) << tune.file;
        EXPECT_EQ(tune.lengthTicks % (4 * kTicksPerBeat), 0) << tune.file;
    }
}

TEST(Sprites, ColoursByNameAndDamagedSpritesAreRefused) {
    EXPECT_EQ(sample::ColourByName("ink"), sample::kInk);
    EXPECT_EQ(sample::ColourByName("sky 9"), sample::Shade(sample::Ramp::Sky, 9));
    EXPECT_EQ(sample::ColourByName("grass"), sample::Shade(sample::Ramp::Grass, 8));
    EXPECT_EQ(sample::ColourByName("242"), 242);
    for (const char* bad : {"sky 16", "mauve", "256", "sky x"}) EXPECT_EQ(sample::ColourByName(bad), -1) << bad;

    sample::SpriteBook book;
    // Of the four sprites only the first is kept: ragged has rows of 3 and 2 pixels, stranger uses
    // a letter the colours do not define, and the last repeats a name.
    book.Parse("colours\n  k  ink\n  y  yellow 12\n\n"
               "sprite good\n.k.\nkyk\n\n"
               "sprite ragged\n.k.\nky\n\n"
               "sprite stranger\n.q.\n\n"
               "sprite good\n...\n",
               "book");
    EXPECT_EQ(book.Count(), 1u);
    const sample::Canvas& good = book.Get("good");
    EXPECT_EQ(good.Width(), 3);
    // The repeated sprite is one row high, so a height of 2 shows that the first one stayed.
    EXPECT_EQ(good.Height(), 2);
    EXPECT_EQ(good.At(1, 1), sample::Shade(sample::Ramp::Yellow, 12));
    EXPECT_EQ(good.At(0, 0), sample::kClear);
    EXPECT_FALSE(book.Has("ragged"));
    EXPECT_FALSE(book.Has("stranger"));
}

}  // namespace
