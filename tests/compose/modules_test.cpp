// The three pieces as the demo will play them: valid files, sections on the scenes' moments,
// levels that neither clip nor fall silent, loops that go where they should.
#include "audition.h"
#include "kit.h"
#include "demo_timeline.h"
#include "pieces.h"

#include "openmpt_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cmath>
#include <map>

namespace {

struct Moment { const char* section; double seconds; };

struct Piece {
  const char* name;
  Score (*compose)();
  double minSeconds, maxSeconds;
  std::vector<Moment> moments;  // where the picture changes
};

const std::vector<Piece>& pieces() {
  static const std::vector<Piece> table = {
      {"mod1", composeIntro, 88, 96,
       {{"swell", timeline::intro::kFlood},
        {"presents", timeline::intro::kShuttle + timeline::kCaptions[0]},
        {"a demo", timeline::intro::kShuttle + timeline::kCaptions[1]},
        {"at dunmoral", timeline::intro::kShuttle + timeline::kCaptions[2]},
        {"station", timeline::intro::kStation},
        {"title", timeline::intro::kTitle}}},
      {"mod2", composeJourney, 180, 192,
       {{"tube", timeline::journey::kTube}, {"morph", timeline::journey::kMorph},
        {"corridor", timeline::journey::kCorridor}, {"city", timeline::journey::kCity},
        {"park", timeline::journey::kPark}, {"ball", timeline::journey::kBall},
        {"finale", timeline::journey::kSecondFlight}}},
      {"mod3", composeClosing, 105, 115,
       {{"closing picture", timeline::closing::kPicture}, {"credits", timeline::closing::kCredits}}},
  };
  return table;
}

constexpr int kRate = 44100;  // the demo's mixing rate, which sets the length of a tick

const Rendering& rendering(const Piece& p) {
  static std::map<std::string, Rendering> cache;
  auto it = cache.find(p.name);
  if (it == cache.end()) it = cache.emplace(p.name, renderModule(s3m::writeS3M(p.compose().build()), kRate)).first;
  return it->second;
}

TEST(Modules, ComposingTwiceGivesTheSameBytes) {
  for (const Piece& p : pieces())
    EXPECT_EQ(s3m::writeS3M(p.compose().build()), s3m::writeS3M(p.compose().build())) << p.name;
}

TEST(Modules, LoadCleanlyAsSt3FilesOfTheirLength) {
  for (const Piece& p : pieces()) {
    SCOPED_TRACE(p.name);
    const Rendering& r = rendering(p);
    EXPECT_EQ(r.log, "");
    EXPECT_EQ(r.type, "s3m");
    EXPECT_EQ(r.tracker, "Scream Tracker 3.20 (GUS)");
    EXPECT_GE(r.duration, p.minSeconds);
    EXPECT_LE(r.duration, p.maxSeconds);
    EXPECT_NEAR(static_cast<double>(r.mono.size()) / kRate, r.duration, 0.2);
    const Score score = p.compose();
    EXPECT_NEAR(score.plan().back().end, r.duration, 0.1);
    EXPECT_LE(score.build().channelPan.size(), 16u);
  }
}

TEST(Modules, SectionsStartOnTheirScenesMoments) {
  for (const Piece& p : pieces()) {
    const Score score = p.compose();
    const Rendering& r = rendering(p);
    for (const Moment& m : p.moments) {
      SCOPED_TRACE(testing::Message() << p.name << " " << m.section);
      const SectionPlan& s = score.find(m.section);
      // Within a few milliseconds: the picture's moments are counted in refreshes of 14 ms.
      EXPECT_NEAR(s.start, m.seconds, 0.005);
      // libopenmpt plays it so.
      ASSERT_LT(static_cast<size_t>(s.firstOrder), r.orderStarts.size());
      EXPECT_NEAR(static_cast<double>(r.orderStarts[static_cast<size_t>(s.firstOrder)]) / kRate, s.start, 0.005);
    }
  }
}

TEST(Modules, EndJumpsBackToTheLoopSection) {
  for (const Piece& p : pieces()) {
    SCOPED_TRACE(p.name);
    const Score score = p.compose();
    OpenmptProbe probe(s3m::writeS3M(score.build()));
    openmpt::module& mod = *probe.module;
    mod.set_repeat_count(-1);
    mod.set_position_seconds(mod.get_duration_seconds() - 0.1);
    std::vector<float> block(kRate / 5);
    ASSERT_EQ(mod.read(kRate, block.size(), block.data()), block.size());
    EXPECT_EQ(mod.get_current_order(), score.find(score.loopTarget()).firstOrder);
  }
}

TEST(Modules, LevelsStayClearOfClippingAndSilence) {
  double loudest = -200, quietest = 0, peak = -200;
  for (const Piece& p : pieces()) {
    SCOPED_TRACE(p.name);
    const Rendering& r = rendering(p);
    const Level all = measure(r, 0, 1e9);
    EXPECT_LT(truePeakDb(r, 0, 1e9), -1.0);
    // Loud enough for a party hall's speakers, the quiet openings and credits included.
    EXPECT_GT(loudnessLufs(r, 0, 1e9), -19.0);
    peak = std::max(peak, all.peakDb);
    loudest = std::max(loudest, all.rmsDb);
    quietest = std::min(quietest, all.rmsDb);
    const Score score = p.compose();
    for (const SectionPlan& s : score.plan()) {
      SCOPED_TRACE(s.name);
      // The last section dies away before the picture moves on, over its last 1.5 s at most.
      const bool last = &s == &score.plan().back();
      const Level l = measure(r, s.start, last ? s.end - 1.5 : s.end);
      EXPECT_GT(l.rmsDb, -40.0);
      // The deliberate breaths before the drops last one beat, well under a bar.
      EXPECT_LT(l.longestQuiet, 1.0);
      if (last) {
        EXPECT_LT(measure(r, s.end - 0.5, s.end).rmsDb, -50.0) << "silent before the switch";
      }
    }
  }
  EXPECT_LT(loudest - quietest, 2.0);
  EXPECT_GT(peak, -4.0) << "the loudest moment uses the headroom";
}

// The loudest 400 ms of a stretch, in dBFS RMS: a stand-in for momentary loudness.
double loudestMoment(const Rendering& r, double from, double to) {
  double loudest = -200;
  for (double t = from; t + 0.4 <= to + 1e-9; t += 0.1) loudest = std::max(loudest, measure(r, t, t + 0.4).rmsDb);
  return loudest;
}

// The pieces' dynamics, measured on each piece alone: drops over their risers, near silence
// before them, the park lighter than the city, the title the intro's loudest moment. The whole
// demo's loudness through an EBU R128 meter is scripts/loudness.py's.
TEST(Modules, DropsRisersAndSectionsKeepTheirLevels) {
  const Rendering& journey = rendering(pieces()[1]);
  const Score score = composeJourney();
  auto start = [&](const char* name) { return score.find(name).start; };
  const double firstDrop = loudestMoment(journey, start("tube"), start("tube") + 1);
  const double secondDrop = loudestMoment(journey, start("corridor"), start("corridor") + 1);
  EXPECT_GE(firstDrop - loudestMoment(journey, start("tube") - 1, start("tube")), 4.0) << "first drop over its riser";
  EXPECT_GE(secondDrop - loudestMoment(journey, start("corridor") - 1, start("corridor")), 4.0)
      << "second drop over its riser";
  EXPECT_GT(secondDrop, firstDrop) << "the second drop is harder";
  // Near silence in the beat before each drop.
  for (const char* drop : {"tube", "corridor"})
    EXPECT_LT(measure(journey, start(drop) - 0.4, start(drop)).rmsDb, -40.0) << drop;
  EXPECT_GE(measure(journey, start("city"), start("park")).rmsDb - measure(journey, start("park"), start("ball")).rmsDb, 2.0)
      << "the park is lighter than the city";

  const Rendering& intro = rendering(pieces()[0]);
  const Score introScore = composeIntro();
  const double title = loudestMoment(intro, introScore.find("title").start, introScore.find("title").end);
  EXPECT_GT(title, loudestMoment(intro, 0, introScore.find("title").start)) << "the title is the intro's loudest moment";
}

// Each piece has its own instruments: at most a quarter of them sound exactly like one of
// another piece's.
TEST(Modules, EachPieceHasItsOwnVoices) {
  std::vector<s3m::Module> modules;
  for (const Piece& p : pieces()) modules.push_back(p.compose().build());
  for (size_t a = 0; a < modules.size(); ++a) {
    size_t shared = 0;
    for (const s3m::Instrument& mine : modules[a].instruments) {
      bool same = false;
      for (size_t b = 0; b < modules.size(); ++b)
        for (const s3m::Instrument& theirs : modules[b].instruments)
          same = same || (a != b && mine.pcm == theirs.pcm && mine.c2spd == theirs.c2spd);
      shared += same;
    }
    EXPECT_LE(shared * 4, modules[a].instruments.size()) << pieces()[a].name;
  }
}

// Hats, cymbals and the leads' harmonics put real energy above 4 kHz, and the sub-bass has
// nothing below its own fundamental: its wave repeats every period.
TEST(Modules, BrightOnTopCleanAtTheBottom) {
  for (const Piece& p : pieces()) {
    SCOPED_TRACE(p.name);
    EXPECT_GT(shareAbove(rendering(p), 4000, 0, 1e9), p.compose == composeJourney ? 0.05 : 0.015);
    for (const s3m::Instrument& in : p.compose().build().instruments) {
      if (in.name != "sub") continue;
      ASSERT_GT(in.pcm.size(), 64u);
      for (size_t i = 0; i + 64 < in.pcm.size(); ++i) ASSERT_EQ(in.pcm[i], in.pcm[i + 64]) << i;
    }
  }
}

// The held voices (pads and leads) are scaled by their loop's peak, so a spiky loop would sit
// quiet in the mix for the headroom it takes: each keeps its peak within 9 dB of its RMS.
TEST(Modules, HeldVoicesCarryLevelForTheirPeak) {
  for (const Piece& p : pieces()) {
    for (const s3m::Instrument& in : p.compose().build().instruments) {
      if (in.name != "pad" && in.name != "lead" && in.name != "flute") continue;
      double sum = 0, peak = 0;
      for (int8_t v : in.pcm) sum += v * v, peak = std::max(peak, std::fabs(static_cast<double>(v)));
      EXPECT_LT(20 * std::log10(peak / std::sqrt(sum / static_cast<double>(in.pcm.size()))), 9.0)
          << p.name << " " << in.name;
    }
  }
}

// Tracker expression in the pattern data: vibrato (H), a pitch slide (G, or E and F), a volume
// slide (D) somewhere, and arpeggio (J) on the ball.
TEST(Modules, PatternsUseTrackerExpression) {
  std::map<char, int> used;
  for (const Piece& p : pieces()) {
    const s3m::Module m = p.compose().build();
    for (const s3m::Pattern& pattern : m.patterns)
      for (const auto& row : pattern.rows)
        for (const s3m::Event& e : row)
          if (e.command) used[static_cast<char>('A' + e.command - 1)]++;
  }
  EXPECT_GT(used['H'], 0) << "vibrato";
  EXPECT_GT(used['G'] + used['E'] + used['F'], 0) << "pitch slide";
  EXPECT_GT(used['D'], 0) << "volume slide";
  const Score journey = composeJourney();
  const s3m::Module m = journey.build();
  const SectionPlan& ball = journey.find("ball");
  int arpeggios = 0;
  for (int order = ball.firstOrder; order < ball.firstOrder + ball.rows / s3m::kRows; ++order)
    for (const auto& row : m.patterns[m.orders[static_cast<size_t>(order)]].rows)
      for (const s3m::Event& e : row) arpeggios += e.command == s3m::command('J');
  EXPECT_GT(arpeggios, 0) << "arpeggio on the ball";
}

// No lead, counter-melody or echo note is left hanging into the next section: one struck in a
// section is released or replaced within the next section's first half bar (an echo's delay).
TEST(Modules, NoMelodyHangsAcrossASection) {
  constexpr int kCarry = 8;
  for (const Piece& p : pieces()) {
    const Score score = p.compose();
    const s3m::Module m = score.build();
    for (int ch : {kLead, kLeadEcho, kBell, kCounter}) {
      bool carried = false;  // struck before this section and not yet released
      for (const SectionPlan& section : score.plan()) {
        SCOPED_TRACE(testing::Message() << p.name << " channel " << ch << " into " << section.name);
        for (int r = 0; r < section.rows; ++r) {
          const size_t order = static_cast<size_t>(section.firstOrder + r / s3m::kRows);
          const s3m::Event& e = m.patterns[m.orders[order]].at(r % s3m::kRows, ch);
          if (e.note != s3m::kNoNote) carried = false;
          EXPECT_FALSE(carried && r == kCarry) << "a note held over from before";
        }
        // What still sounds at the end is carried into the next section.
        carried = false;
        for (int r = section.rows - 1; r >= 0; --r) {
          const size_t order = static_cast<size_t>(section.firstOrder + r / s3m::kRows);
          const s3m::Event& e = m.patterns[m.orders[order]].at(r % s3m::kRows, ch);
          if (e.note == s3m::kNoNote) continue;
          carried = e.note != s3m::kNoteCut;
          break;
        }
      }
    }
  }
}

// The highest pitch (MIDI) at which each instrument sounds in a module, tracker arpeggio (J)
// included: its upper offset lifts the note the channel holds.
std::map<int, int> highestPitches(const s3m::Module& m) {
  std::map<int, int> highest;
  std::array<int, s3m::kMaxChannels> held{}, instrument{};
  for (uint8_t order : m.orders)
    for (const auto& row : m.patterns[order].rows)
      for (size_t ch = 0; ch < row.size(); ++ch) {
        const s3m::Event& e = row[ch];
        if (e.note < s3m::kNoteCut) {
          held[ch] = (e.note >> 4) * 12 + (e.note & 15) + 12;
          if (e.instrument) instrument[ch] = e.instrument;
        }
        int pitch = e.note < s3m::kNoteCut ? held[ch] : 0;
        if (e.command == s3m::command('J')) pitch = held[ch] + std::max(e.info >> 4, e.info & 15);
        if (pitch && instrument[ch]) highest[instrument[ch]] = std::max(highest[instrument[ch]], pitch);
      }
  return highest;
}

// A second of one instrument alone at one pitch.
s3m::Module oneNote(const s3m::Instrument& instrument, int pitch) {
  s3m::Module m;
  m.channelPan = {7};
  m.instruments = {instrument};
  m.patterns.resize(1);
  m.patterns[0].at(0, 0) = {.note = s3m::note(pitch / 12 - 1, pitch % 12), .instrument = 1, .volume = 64};
  m.patterns[0].at(7, 0) = {.note = s3m::kNoteCut, .command = s3m::command('C')};
  m.orders = {0};
  return m;
}

// Tonal voices stay under the output's Nyquist frequency at the highest note they play:
// rendered at 96 kHz, what lies above 22.05 kHz would fold back as inharmonic whine at the
// demo's 44.1 kHz. (Drums and cymbals are noise; what folds there is more of the same.)
TEST(Modules, TonalVoicesDoNotAliasAtTheirHighestNotes) {
  constexpr int kWideRate = 96000;
  for (const Piece& p : pieces()) {
    const s3m::Module m = p.compose().build();
    for (const auto& [number, pitch] : highestPitches(m)) {
      const s3m::Instrument& in = m.instruments[static_cast<size_t>(number - 1)];
      if (in.name != "pad" && in.name != "lead" && in.name != "flute" && in.name != "sub" && in.name != "bass" &&
          in.name != "pluck" && in.name != "keys" && in.name != "bell")
        continue;
      const Rendering r = renderModule(s3m::writeS3M(oneNote(in, pitch)), kWideRate);
      const double share = shareAbove(r, kRate / 2.0, 0, 1e9);
      EXPECT_LT(share, 1e-3) << p.name << " " << in.name << " at pitch " << pitch;
    }
  }
}

// No section is harsh, muddy, boxy or dull against the balance of mastered music, which keeps
// about a twentieth of its energy in 2-6 kHz, a tenth to a fifth in 200-500 Hz, its 500 Hz and
// 1 kHz octaves about 9 dB under the three below, and its 8 kHz octave 15-20 dB under its
// loudest: a pad or lead whose harmonics barely fall off piles up in the first, chords and bass
// crowding each other in the second, close chords in the middle register over a small bass in
// the third, and a stretch of pads and keys with nothing on top goes dull.
TEST(Modules, SectionsAreNeitherHarshMuddyBoxyNorDull) {
  for (const Piece& p : pieces()) {
    const Rendering& r = rendering(p);
    const Score score = p.compose();
    for (const SectionPlan& s : score.plan()) {
      const Balance b = balance(r, s.start, s.end);
      EXPECT_LT(b.presenceShare, 0.12) << p.name << " " << s.name << ": harsh";
      EXPECT_LT(b.lowMidShare, 0.25) << p.name << " " << s.name << ": muddy";
      EXPECT_LT(b.midOverLowDb, -2.0) << p.name << " " << s.name << ": boxy";
      EXPECT_GT(b.octaveDb[8], -24.0) << p.name << " " << s.name << ": dull";
    }
  }
}

// No melodic voice goes round the same bars literally for long: once a phrase has been heard,
// at most 12 s more of exact repeats before something in it changes (a four-bar phrase lasts
// 7-10 s at these tempos). The drums' grooves are left out: they are meant to loop.
TEST(Modules, MelodiesDoNotLoopLiterally) {
  for (const Piece& p : pieces()) {
    const Score score = p.compose();
    const s3m::Module m = score.build();
    for (const SectionPlan& s : score.plan())
      for (int ch : {kLead, kArp, kBell, kCounter})
        EXPECT_LE(repeatedBars(m, s.firstOrder, s.rows, {ch}) * 16 * s.rowSeconds(), 12.0)
            << p.name << " " << s.name << " channel " << ch;
  }
}

}  // namespace
