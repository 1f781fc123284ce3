// The demo's timeline: how long each camera flight lasts and when each scene and phase begins,
// in seconds from the start of the module that plays under it. The content generator gives the
// paths these lengths and the composer plans its sections on these moments, so picture and music
// cannot drift apart; the sync report measures a run against the same figures.
#pragma once

namespace timeline {

// Camera flights: the time of each path's last key.
inline constexpr double kShuttleFlight = 37;  // its captions run to 36 s
inline constexpr double kStationFlight = 20;  // black one second before its end
inline constexpr double kCityFirstFlight = 39.5;
inline constexpr double kParkFlight = 40;  // the fountain runs for its first 30 s
inline constexpr double kCitySecondFlight = 25;
inline constexpr double kHallFlight = 45;

// The fixed phases of the scenes.
inline constexpr double kLogo = 21;          // glow from 13 s, its caption fully in at 14 s, black at 21 s
inline constexpr double kLogoFlood = 13;
inline constexpr double kStarsFadeIn = 4;
inline constexpr double kCaptions[] = {2, 15, 28};  // "Presents", "a Demo", "At Dunmoral 96" rise
inline constexpr double kTitle = 9;          // black from 8 s
inline constexpr double kFunnel = 15.5;      // the approach ends when the camera reaches the tube
inline constexpr double kTube = 15;
inline constexpr double kMorph = 6;
inline constexpr double kCorridor = 22;
inline constexpr double kBall = 23;          // black from 22 s
inline constexpr double kClosingPicture = 5;
inline constexpr double kCredits = 57;       // black for its last second

// What the picture spends between phases on the headless machine, loading the next phase and
// waiting for the display to show it, as the sync report measures it.
inline constexpr double kStarsSetUp = 0.10;
inline constexpr double kTitleSetUp = 0.03;
inline constexpr double kTubeFlash = 0.04;
inline constexpr double kCorridorFlash = 0.02;
inline constexpr double kParkSetUp = 0.05;
inline constexpr double kBallSetUp = 0.03;
inline constexpr double kSecondFlightSetUp = 0.01;
inline constexpr double kCreditsSetUp = 0.08;

// mod1: logo, stars, shuttle, station, title.
namespace intro {
inline constexpr double kFlood = kLogoFlood;
inline constexpr double kStars = kLogo + kStarsSetUp;
inline constexpr double kShuttle = kStars + kStarsFadeIn;
inline constexpr double kStation = kShuttle + kShuttleFlight;
inline constexpr double kTitle = kStation + kStationFlight + kTitleSetUp;
inline constexpr double kEnd = kTitle + timeline::kTitle;
}  // namespace intro

// mod2: funnel, tube, morph, corridor, city, park, ball, the city again.
namespace journey {
inline constexpr double kTube = kFunnel + kTubeFlash;
inline constexpr double kMorph = kTube + timeline::kTube;
inline constexpr double kCorridor = kMorph + timeline::kMorph + kCorridorFlash;
inline constexpr double kCity = kCorridor + timeline::kCorridor;
inline constexpr double kPark = kCity + kCityFirstFlight + kParkSetUp;
inline constexpr double kBall = kPark + kParkFlight + kBallSetUp;
inline constexpr double kSecondFlight = kBall + timeline::kBall + kSecondFlightSetUp;
inline constexpr double kEnd = kSecondFlight + kCitySecondFlight;
}  // namespace journey

// mod3: hall, closing picture, credits.
namespace closing {
inline constexpr double kPicture = kHallFlight;
inline constexpr double kCredits = kPicture + kClosingPicture + kCreditsSetUp;
inline constexpr double kEnd = kCredits + timeline::kCredits;
}  // namespace closing

}  // namespace timeline
