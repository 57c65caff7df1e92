/*
 * Describes two fixed lists of sound effects as voices and writes each one out as a wave file.
 * Small helpers fill in voices, the two Build functions put the lists together from them, and each
 * list is built once, on first use, then shared by reference. An entry's position is its number in
 * both lists, so reordering or inserting entries changes which sound a number means. On writing,
 * each effect's voices are rendered, encoded as a wave and stored under the entry's file name.
 */
#include "sample/sounds.h"

#include "sample/output.h"

namespace sample {

namespace {

// Sets only the six values passed in; duty, decay, release, vibrato and tremolo stay as a new
// Voice has them until the caller changes them.
Voice Tone(Wave wave, double start, double length, double fromHz, double toHz, double volume) {
    Voice v;
    v.wave = wave;
    v.start = start;
    v.length = length;
    v.fromHz = fromHz;
    v.toHz = toHz;
    v.volume = volume;
    return v;
}

Voice Square(double start, double length, double fromHz, double toHz, double volume, double duty = 0.5) {
    Voice v = Tone(Wave::Square, start, length, fromHz, toHz, volume);
    v.duty = duty;
    return v;
}

// The release grows with the sound, as a third of its length: a noise of 0.3 gets a release of
// 0.1.
Voice Noise(double start, double length, double fromHz, double toHz, double volume, double decay) {
    Voice v = Tone(Wave::Noise, start, length, fromHz, toHz, volume);
    v.decay = decay;
    v.release = length / 3;
    return v;
}

// The notes given as MIDI numbers one after the other, each step seconds.
std::vector<Voice> Notes(Wave wave, double duty, const std::vector<int>& notes, double step, double volume,
                         double hold = 0.9) {
    std::vector<Voice> voices;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Note i starts at i * step whatever hold is, so hold changes only the note's length: with
        // a step of 0.06 the notes start at 0, 0.06, 0.12 and each is 0.054 long. The same pitch
        // at both ends keeps a note from sliding.
        Voice v = Tone(wave, static_cast<double>(i) * step, step * hold, NoteHz(notes[i]), NoteHz(notes[i]), volume);
        v.duty = duty;
        v.release = step * 0.3;
        voices.push_back(v);
    }
    return voices;
}

// Start times are not shifted, so b does not wait for a to end. The fanfare and the goal tune need
// this: their triangle line starts together with the square one and runs two octaves (24 notes)
// below it.
std::vector<Voice> Join(std::vector<Voice> a, const std::vector<Voice>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<SoundEffect> BuildSystemSounds() {
    // The entries are filled by index below, so the size must stay above the highest index used,
    // 16.
    std::vector<SoundEffect> s(17);
    // Numbers under 10 get a leading zero: 7 becomes se07.wav, 12 stays se12.wav.
    for (std::size_t k = 0; k < s.size(); ++k) s[k].file = "wave\\se" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".wav";
    // 0 cursor move: a short high blip.
    s[0].voices = {Square(0, 0.035, 1760, 1760, 0.35, 0.25)};
    // 1 decision: two notes going up.
    s[1].voices = Notes(Wave::Square, 0.5, {83, 88}, 0.055, 0.4);
    // 2 cancel: a note falling away.
    s[2].voices = {Square(0, 0.12, 660, 330, 0.4, 0.5)};
    // 3 refused choice: a low buzz.
    {
        Voice buzz = Square(0, 0.22, 104, 98, 0.45, 0.5);
        buzz.tremoloHz = 30;
        s[3].voices = {buzz};
    }
    // 4 pause and menus: a soft two-note chime down.
    s[4].voices = Notes(Wave::Triangle, 0.5, {84, 79}, 0.07, 0.6);
    // 5 saved: a little rising arpeggio.
    s[5].voices = Notes(Wave::Square, 0.25, {72, 76, 79, 84}, 0.06, 0.3);
    // 6 toggle: a click.
    s[6].voices = {Square(0, 0.03, 1200, 900, 0.35, 0.5)};
    // 7 hit: a noise slap over a low thump.
    s[7].voices = {Noise(0, 0.14, 3000, 800, 0.5, 18), Square(0, 0.1, 180, 60, 0.4)};
    // 8 the player dies: a long wobbling fall.
    {
        // Starts at 0.05, together with the second of the two opening notes, so the fall comes in
        // under that note instead of after it.
        Voice fall = Square(0.05, 0.9, 880, 110, 0.4, 0.5);
        fall.vibratoHz = 9;
        fall.vibratoDepth = 0.8;
        s[8].voices = Join(Notes(Wave::Square, 0.5, {76, 72}, 0.05, 0.35), {fall});
    }
    // 9 a character is defeated: a pop and a quick rise.
    s[9].voices = {Noise(0, 0.08, 5000, 2000, 0.45, 25), Square(0.02, 0.16, 300, 1200, 0.35, 0.5)};
    // 10 spring: a boing.
    {
        Voice boing = Tone(Wave::Triangle, 0, 0.38, 180, 820, 0.7);
        boing.vibratoHz = 14;
        boing.vibratoDepth = 1.5;
        s[10].voices = {boing};
    }
    // 11 message: a bell.
    {
        Voice bell = Tone(Wave::Sine, 0, 0.35, 1568, 1568, 0.5);
        bell.decay = 8;
        // Twice the bell's frequency, an octave above it, and both shorter and quieter.
        Voice overtone = Tone(Wave::Sine, 0, 0.25, 3136, 3136, 0.2);
        overtone.decay = 12;
        s[11].voices = {bell, overtone};
    }
    // 12 a small pick-up.
    s[12].voices = Notes(Wave::Square, 0.5, {93}, 0.06, 0.3);
    // 13 time is running out: a beep.
    s[13].voices = {Square(0, 0.1, 1000, 1000, 0.35, 0.5)};
    // 14 a whoosh.
    s[14].voices = {Noise(0, 0.3, 800, 6000, 0.35, 4)};
    // 15 extra life: a happy arpeggio.
    s[15].voices = Notes(Wave::Square, 0.25, {76, 79, 88, 84, 86, 91}, 0.07, 0.32);
    // 16 ranking entry: a short fanfare.
    s[16].voices = Join(Notes(Wave::Square, 0.5, {72, 72, 72, 79}, 0.09, 0.3),
                        Notes(Wave::Triangle, 0.5, {48, 48, 48, 55}, 0.09, 0.5));
    return s;
}

// Takes the voices by value and moves them into the entry, so a list made in the call is not
// copied again here.
SoundEffect Named(const char* name, const char* file, std::vector<Voice> voices) {
    return SoundEffect{name, file, std::move(voices)};
}

std::vector<SoundEffect> BuildDatabaseSounds() {
    // The order of the calls below gives the numbers, counted from 1: the jump is 1, the shot 2. A
    // new sound goes at the end, or the numbers of those after it change.
    std::vector<SoundEffect> s;
    s.push_back(Named("ジャンプ", "wave\\jump.wav", {Square(0, 0.16, 280, 760, 0.35, 0.25)}));
    s.push_back(Named("ショット", "wave\\shot.wav",
                      {Square(0, 0.11, 1400, 350, 0.3, 0.5), Noise(0, 0.05, 8000, 4000, 0.15, 30)}));
    // The hold of 1.0 makes each note as long as the step, 0.05, so the first ends just where the
    // second begins.
    s.push_back(Named("コイン", "wave\\coin.wav", Notes(Wave::Square, 0.5, {83, 88}, 0.05, 0.3, 1.0)));
    {
        SoundEffect gem = Named("宝石", "wave\\gem.wav", Notes(Wave::Square, 0.25, {84, 88, 91, 96}, 0.045, 0.28));
        // The fourth note starts at 3 * 0.045 = 0.135 and is 0.0405 long, ending at 0.1755; this
        // tone follows at 0.18.
        gem.voices.push_back(Tone(Wave::Sine, 0.18, 0.3, 2093, 2093, 0.25));
        gem.voices.back().decay = 9;
        s.push_back(gem);
    }
    s.push_back(Named("回復", "wave\\heal.wav", Notes(Wave::Triangle, 0.5, {72, 76, 79, 84, 88}, 0.06, 0.6)));
    s.push_back(Named("スイッチ", "wave\\switch.wav",
                      {Square(0, 0.03, 2000, 1500, 0.3), Square(0.05, 0.12, 220, 110, 0.4), Noise(0.05, 0.1, 1500, 600, 0.2, 20)}));
    s.push_back(Named("爆発", "wave\\explode.wav", {Noise(0, 0.7, 1800, 200, 0.7, 5), Square(0, 0.4, 90, 40, 0.35)}));
    {
        Voice roar = Tone(Wave::Saw, 0, 0.9, 110, 70, 0.5);
        roar.vibratoHz = 7;
        roar.vibratoDepth = 1.2;
        roar.tremoloHz = 12;
        s.push_back(Named("ボスの咆哮", "wave\\roar.wav", {roar, Noise(0, 0.9, 600, 300, 0.2, 2)}));
    }
    s.push_back(Named("敵のショット", "wave\\enemy_shot.wav", {Square(0, 0.14, 700, 260, 0.3, 0.5)}));
    s.push_back(Named("1UP", "wave\\oneup.wav", Notes(Wave::Square, 0.5, {76, 79, 88, 84, 86, 91}, 0.08, 0.3)));
    s.push_back(Named("ゴール", "wave\\goal.wav",
                      Join(Notes(Wave::Square, 0.5, {67, 72, 76, 79, 84, 88}, 0.08, 0.3),
                           Notes(Wave::Triangle, 0.5, {43, 48, 52, 55, 60, 64}, 0.08, 0.55))));
    s.push_back(Named("扉", "wave\\door.wav", {Noise(0, 0.6, 400, 150, 0.45, 2), Square(0, 0.6, 70, 55, 0.3)}));
    {
        Voice siren = Square(0, 1.2, 660, 660, 0.3, 0.5);
        siren.vibratoHz = 2.5;
        siren.vibratoDepth = 5;
        s.push_back(Named("警報", "wave\\alarm.wav", {siren}));
    }
    s.push_back(Named("ぷにっ", "wave\\squish.wav", {Tone(Wave::Triangle, 0, 0.12, 500, 150, 0.7)}));
    return s;
}

}  // namespace

const std::vector<SoundEffect>& SystemSounds() {
    // Being local to the function, the list is ready even for a caller that runs during another
    // file's static set-up.
    static const std::vector<SoundEffect> sounds = BuildSystemSounds();
    return sounds;
}

const std::vector<SoundEffect>& DatabaseSounds() {
    static const std::vector<SoundEffect> sounds = BuildDatabaseSounds();
    return sounds;
}

int DatabaseSoundNumber(const std::string& name) {
    const std::vector<SoundEffect>& sounds = DatabaseSounds();
    // Positions count from 0 and database numbers from 1, which leaves 0 free for "none". The
    // names must match exactly.
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (sounds[i].name == name) return static_cast<int>(i) + 1;
    Problem("no database sound named %s", name.c_str());
    return 0;
}

bool WriteSounds() {
    // One failed write makes the result false but does not stop the others: the call stands to the
    // left of && ok, so it runs whatever came before. With the operands swapped, the first failure
    // would skip the remaining files.
    bool ok = true;
    for (const std::vector<SoundEffect>* list : {&SystemSounds(), &DatabaseSounds()})
        for (const SoundEffect& effect : *list) ok = WriteGameFile(effect.file, EncodeWave(Render(effect.voices))) && ok;
    return ok;
}

}  // namespace sample
