#pragma once

namespace game {

// Every key of the preference store; the stored strings are exact and case-sensitive. A rewarded
// unlock button stores under the name of its scene object, so its key is not listed here.
namespace StoredKeys {

inline constexpr const char* Level = "OneLineLevel";              // position in the ordered catalogue
inline constexpr const char* LevelNumber = "OneLineLevelNumber";  // level number shown
inline constexpr const char* Music = "Music";                     // 1 = on
inline constexpr const char* Sound = "Sound";                     // 1 = on
inline constexpr const char* Vibration = "Vibration";             // read by nothing
inline constexpr const char* FirstTimeTutorial = "FirstTimeTutorial";
inline constexpr const char* LevelProgress = "lvlprogress";  // count of level advances
inline constexpr const char* RateGame = "RateGame";          // 1 = the review prompt was shown
inline constexpr const char* LineColorShop = "LineColorShop";
inline constexpr const char* Pencil = "Pencil";
inline constexpr const char* IsHand = "IsHand";
inline constexpr const char* IsFirst = "IsFirst";  // showings of the shop's item list, up to 2
inline constexpr const char* AdmobCount = "AdmobCount";
inline constexpr const char* AdsStop = "AdsStop";
inline constexpr const char* MaxAdStop = "MaxAdStop";
inline constexpr const char* FirstTimeAppOpen = "firstTimeAppOpen";
inline constexpr const char* Audio = "Audio";  // never written: the mediation SDK stays unmuted
// Our own accessibility switches, 1 = on.
inline constexpr const char* ColorBlindFeedback = "ColorBlindFeedback";
inline constexpr const char* ReducedMotion = "ReducedMotion";

}  // namespace StoredKeys

}  // namespace game
