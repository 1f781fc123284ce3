// The three pieces as the demo will play them: valid files, sections on the scenes' moments,
// levels that neither clip nor fall silent, loops that go where they should.
#include "audition.h"
#include "demo_timeline.h"
#include "pieces.h"

#include "openmpt_probe.h"

#include <gtest/gtest.h>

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
  double loudest = -200, quietest = 0;
  for (const Piece& p : pieces()) {
    SCOPED_TRACE(p.name);
    const Rendering& r = rendering(p);
    const Level all = measure(r, 0, 1e9);
    EXPECT_LT(all.peakDb, -1.0);
    loudest = std::max(loudest, all.rmsDb);
    quietest = std::min(quietest, all.rmsDb);
    const Score score = p.compose();
    for (const SectionPlan& s : score.plan()) {
      SCOPED_TRACE(s.name);
      const Level l = measure(r, s.start, s.end);
      EXPECT_GT(l.rmsDb, -40.0);
      // The deliberate breaths before the drops last one beat, well under a bar.
      EXPECT_LT(l.longestQuiet, 1.0);
    }
  }
  EXPECT_LT(loudest - quietest, 2.0);
}

}  // namespace
