// The tunes, one score each: a lead, a harmony or rhythm part, a bass and the
// drums, eight bars that loop (the stage-clear fanfare plays once). Each part
// names its General MIDI instrument; channel 9 is the drum kit (36 kick,
// 38 snare, 42 closed hi-hat, 49 crash).
#include "sample/music.h"

namespace sample {

namespace {

// Fills a ScorePart field by field, so that each score below can give a part as one line of values
// and its notes. Channel, program, volume and pan are four ints in a row: the compiler accepts
// them in a wrong order without a word, so check them against this list when adding a part.
// Part("bass", 2, 38, 100, 64, ...) means channel 2, program 38, volume 100 and pan 64. The notes
// are only stored here as text; Tunes passes the finished scores to ParseScore.
ScorePart Part(const char* name, int channel, int program, int volume, int pan, const char* mml) {
    ScorePart part;
    part.name = name;
    part.channel = channel;
    part.program = program;
    part.volume = volume;
    part.pan = pan;
    part.mml = mml;
    return part;
}

// Lists the scores with their notes still as text. The parts of one tune must last equally long,
// or they drift apart when it loops. In the title's drums the bracket holds eight eighth notes and
// is played 7 times, and eight more follow: 64 eighths, or eight bars, the same as the lead's. The
// fanfare's parts are two bars each. Within a tune every part has a channel of its own (0, 1, 2
// and 9), so that one part's instrument does not replace another's.
std::vector<Score> BuildTunes() {
    // An octave shift lasts until the next one, so a repeated group has to end in the octave it
    // began in. "[g >g<]4" goes up for the second g and comes back before the bracket closes;
    // without the "<" each round would start an octave higher than the last.
    std::vector<Score> tunes;

    // The title: bright, in C major.
    tunes.push_back(Score{"bgm\\Title", "タイトル", 132, true, {
        Part("lead", 0, 80, 96, 64,
             "o5 l8 | e g >c4 <b g e4 | f a >c4 <b g d4 | e g >c4 d c <a4 | g f e d c2 |"
             "        e g >c4 <b g e4 | f a >c4 <b g d4 | e f g a b >c d <b | >c2 <g4 r4"),
        Part("piano", 1, 4, 70, 40,
             "o4 l8 | c e g e c e g e | c f a f c f a f | c e a e c e a e | <b >d g d <b >d g d |"
             "        c e g e c e g e | c f a f c f a f | <b >d f g <b >d f g | c e g >c <g e c4"),
        Part("bass", 2, 38, 100, 64,
             "o2 l4 | c g >c< g | f >c< f >c< | a >e< a >e< | g >d< g >d< |"
             "        c g >c< g | f >c< f >c< | g >d< g b | c2 g4 r4"),
        Part("drums", 9, 0, 88, 64,
             "l8 [n36 n42 n38 n42 n36 n36 n38 n42]7 n49 n42 n38 n42 n36 n38 n38 n38"),
    }});

    // The world map: a walk in F major.
    tunes.push_back(Score{"bgm\\World", "ワールドマップ", 104, true, {
        Part("flute", 0, 73, 100, 64,
             "o5 l8 | c4 f g a4 g f | g4 a b- >c4 <a f | b-4 a g f4 e d | c2. r4 |"
             "        c4 f g a4 g f | g4 a b- >c4 <a >c | d c <b- a g a b- g | f2. r4"),
        Part("guitar", 1, 24, 72, 44,
             "o4 l8 | f a >c< a f a >c< a | e g >c< g e g >c< g | d f b- f d f b- f | c f a f c f a f |"
             "        f a >c< a f a >c< a | e g >c< g e g >c< g | d f b- f e g >c< g | f a >c< a f4 r4"),
        Part("bass", 2, 33, 92, 64,
             "o3 l4 | f c f c | c g c g | <b- >f <b- >f | f c f c |"
             "        f c f c | c g c g | <b- >f c g | f c f r"),
        Part("drums", 9, 0, 70, 64, "l4 [n36 n42 n38 n42]8"),
    }});

    // Stage 1, the meadow: up-beat, in G major.
    tunes.push_back(Score{"bgm\\Stage1", "ステージ1", 150, true, {
        Part("lead", 0, 80, 98, 64,
             "o5 l8 | d g b >d4 <b g4 | a4 f+ d e4 f+ r | g b >d g4 f+ e d | c4 <b a g2 |"
             "        d g b >d4 <b g4 | a4 >c <b a4 g f+ | e g b a g f+ e d | g2 r4 d4"),
        Part("vibes", 1, 11, 62, 88,
             "o4 l8 | g b >d< b g b >d< b | f+ a >d< a f+ a >d< a | g b >d< b g b >d< b | e g >c< g d g b g |"
             "        g b >d< b g b >d< b | e a >c< a f+ a >d< a | e g >c< g f+ a >d< a | g b >d< b g4 r4"),
        Part("bass", 2, 38, 100, 64,
             "o2 l8 | [g >g<]4 | [d >d<]4 | [g >g<]4 | [c >c<]2 [g >g<]2 |"
             "        [g >g<]4 | [a >a<]2 [d >d<]2 | [c >c<]2 [d >d<]2 | [g >g<]2 g4 r4"),
        Part("drums", 9, 0, 90, 64,
             "l8 [n36 n42 n38 n42 n36 n42 n38 n42]7 n36 n42 n38 n42 n36 n38 n38 n38"),
    }});

    // Stage 2, the spring valley: bouncy, in D major, off-beat chords.
    tunes.push_back(Score{"bgm\\Stage2", "ステージ2", 160, true, {
        Part("lead", 0, 80, 98, 64,
             "o5 l8 | a4 f+ a >d4 <a4 | b4 g b >e4 d4 | <a4 f+ d e f+ g e | f+2 r4 a4 |"
             "        a4 f+ a >d4 <a4 | b4 >d <b a4 g4 | f+ e d e f+ g a b | >d2 <a4 r4"),
        Part("piano", 1, 4, 64, 36,
             "o4 l8 | r f+ r a r f+ r a | r g r b r g r b | r f+ r a r e r g | r f+ r a r f+ r a |"
             "        r f+ r a r f+ r a | r g r b r g r b | r f+ r a r e r c+ | r f+ r a f+4 r4"),
        Part("bass", 2, 33, 100, 64,
             "o3 l8 | d d a a d d a a | g g d d g g d d | d d a a <a a >c+ c+ | d d a a d d a a |"
             "        d d a a d d a a | g g d d g g d d | d d a a <a a >c+ c+ | d d a a d4 r4"),
        Part("drums", 9, 0, 90, 64,
             "l8 [n36 n42 n38 n36 n36 n42 n38 n42]7 n36 n36 n38 n38 n36 n38 n49 r"),
    }});

    // Stage 3, the star castle: an organ in A minor.
    tunes.push_back(Score{"bgm\\Stage3", "ステージ3", 126, true, {
        Part("organ", 0, 16, 92, 64,
             "o4 l8 | a4 >c <b a e a4 | g4 f e d e4 r | f4 e f g a4 b | g+2. r4 |"
             "        a4 >c <b a e a4 | >d4 c <b >c4 <a4 | f e d e f g g+ b | a2 r2"),
        Part("strings", 1, 48, 66, 40, "o3 l1 | a | g | f | e | a | >d< | f2 e2 | a"),
        Part("bass", 2, 33, 100, 64,
             "o2 l8 | [a]8 | [g]8 | [f]8 | [e]8 | [a]8 | [d]8 | [f]4 [e]4 | [a]4 a4 r4"),
        Part("drums", 9, 0, 84, 64,
             "l8 [n36 r n42 r n38 r n42 r]7 n36 n36 n38 n38 n36 n38 n49 r"),
    }});

    // The boss: fast and driving, in E minor. Rendered to Ogg Vorbis.
    tunes.push_back(Score{"bgm\\Boss", "ボス", 168, true, {
        Part("lead", 0, 81, 94, 64,
             "o5 l8 | e e b e >d <e >c <e | b e a e g f+ g a | e e b e >d <e >c <e | b4 >d4 <b4 f+4 |"
             "        e e b e >d <e >c <e | b e a e g a b >c | d <b g b >c <a f+ a | b2 e2"),
        Part("rhythm", 1, 30, 70, 40,
             "o4 l8 | r e r g r e r g | r e r g r f+ r a | r e r g r e r g | r d+ r f+ r d+ r f+ |"
             "        r e r g r e r g | r e r g r f+ r a | r d r g r d r f+ | r d+ r f+ e4 r4"),
        Part("bass", 2, 38, 104, 64,
             "o2 l8 | [e]8 | [c]4 [d]4 | [e]8 | [<b>]8 | [e]8 | [c]4 [d]4 | [g]4 [d]4 | [<b>]4 e4 r4"),
        Part("drums", 9, 0, 92, 64,
             "l8 [n36 n42 n38 n42 n36 n36 n38 n42]7 n36 n38 n36 n38 n36 n38 n49 n49"),
    }});

    // The stage clear: a fanfare that plays once.
    tunes.push_back(Score{"bgm\\Clear", "クリア", 140, false, {
        Part("trumpet", 0, 56, 110, 64, "o5 l8 | c e g >c4 <g >c4 | e2. r4"),
        Part("strings", 1, 48, 80, 40, "o4 l1 | e | g"),
        Part("bass", 2, 33, 100, 64, "o3 l4 | c g c e | c2. r4"),
        Part("drums", 9, 0, 90, 64, "l8 | n36 n42 n38 n42 n36 n38 n38 n38 | n49 r r r r r r r"),
    }});
    return tunes;
}

}  // namespace

// Gives the one shared list of tunes, built and parsed on the first call. Later calls return the
// same vector, so references to its scores stay good until the program's statics are destroyed,
// and callers cannot change it.
const std::vector<Score>& Tunes() {
    // The lambda lets the list be const and still be worked on first: the scores are parsed in a
    // plain local vector, and only the finished one becomes the static. The language runs this
    // once, even if several threads make the first call together; if it throws, the next call
    // tries again.
    static const std::vector<Score> tunes = [] {
        std::vector<Score> scores = BuildTunes();
        // The loop takes each score by reference, since anything ParseScore writes into a copy
        // would be lost before the list is returned.
        for (Score& score : scores) ParseScore(score);
        return scores;
    }();
    return tunes;
}

}  // namespace sample
