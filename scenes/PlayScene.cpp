/*
 * Builds the play scene in code: camera, services, pencil, particles, canvases, panels, sounds and
 * shop. BuildPlayScene is the entry; it calls the builders in turn, and they pass the objects they
 * make to one another through a local Ui struct. The manager component is created before the UI,
 * because the buttons capture a pointer to it, and gets its references to the finished objects at
 * the end. The order of the builders matters: the settings panel needs the hint button's pulse and
 * the consent manager, and the reset dialog needs the button made by the settings panel.
 */
#include "scenes/PlayScene.hpp"

#include "board/LevelTemplate.hpp"
#include "engine/Audio.hpp"
#include "engine/Rendering.hpp"
#include "flow/AccessibilitySettings.hpp"
#include "flow/CameraShaker.hpp"
#include "flow/CompletePanelInfo.hpp"
#include "flow/LowMemoryHandler.hpp"
#include "flow/OneLineManager.hpp"
#include "flow/Preferences.hpp"
#include "flow/R_Manager.hpp"
#include "flow/SettingsManager.hpp"
#include "presentation/AccessibleFeedback.hpp"
#include "presentation/OneLineAudio.hpp"
#include "presentation/PathMoveLoop.hpp"
#include "presentation/Shop.hpp"
#include "presentation/ShopPanelBuilder.hpp"
#include "presentation/TweenAlphaOnce.hpp"
#include "presentation/TweenScale.hpp"
#include "presentation/UpdateRotate.hpp"
#include "scenes/AdsBuilder.hpp"
#include "scenes/Game.hpp"
#include "scenes/Palette.hpp"
#include "scenes/ServicesBuilder.hpp"
#include "scenes/SoundPlayerBuilder.hpp"
#include "scenes/UiBuilder.hpp"
#include "sdk/consent/ConsentDialog.hpp"
#include "services/UmpManager.hpp"

using namespace game;

namespace oneline {
using engine::GameObject;
using engine::Ref;
using engine::Vector2;

namespace {

// Anchors as fractions of the parent with y pointing up, so children of kTop take negative y
// offsets and children of kBottom positive ones.
constexpr Vector2 kTop{0.5f, 1.0f}, kBottom{0.5f, 0.0f}, kCenter{0.5f, 0.5f};

// Panels pop in: their card grows from 80 % with a little overshoot each time they open.
void PopIn(GameObject* card) {
  // The starting scale has to be set here, since the tween below is given only its target.
  card->transform()->localScale = {0.8f, 0.8f, 1};
  auto* t = card->AddComponent<TweenScale>();
  t->scaleTo = {1, 1, 1};
  t->scaleTime = 0.3f;
  t->easeType = engine::Ease::OutBack;
  // Returns the card to its small scale when the panel closes; otherwise a second opening would
  // tween from 1 to 1 and show no pop.
  t->resetOnDisable = true;
}

// The fade ends at delay + 0.4 s. The hard-level intro passes 2.5, so it is gone at 2.9 s, just
// ahead of the 3 s at which input opens. A longer fade or delay has to stay within that limit.
void FadeOutBefore(GameObject* go, float delay) {
  auto* fade = go->AddComponent<TweenAlphaOnce>();
  fade->initialDelay = delay;
  fade->duration = 0.4f;
  fade->finalAlpha = 0;
}

// Scratch space for one build, with plain pointers that own nothing. A field is null until its
// builder has run, so a builder may read only what an earlier one has filled in. The struct ends
// with BuildPlayScene, which is why click handlers copy the pointer they need instead of referring
// to this struct.
struct Ui {
  GameObject* canvas;
  GameObject* uiPanel;
  GameObject* bottom;
  GameObject* progress;
  engine::Image* fill;
  engine::Text* levelText;
  GameObject* tick;
  GameObject* cross;
  GameObject* praise;
  GameObject* hardIntro;
  GameObject* complete;
  GameObject* settings;
  GameObject* resetConfirm;
  // Made by BuildSettingsPanel without a click action; BuildResetConfirmPanel adds one.
  engine::Button* resetProgressButton;
  GameObject* howToPlay;
  GameObject* timeout;
  GameObject* timer;
  // Made by BuildTopBar without a click action and passed on to the shop panel's setup.
  engine::Button* shopButton;
  std::vector<engine::Ref<engine::Component>> pulsing;  // stopped by the reduced-motion switch
};

// Returns the camera object for the in-game ad placement and hands the shaker out separately,
// since the manager needs that component itself.
GameObject* BuildCamera(engine::App& app, CameraShaker** shaker) {
  GameObject* go = app.CreateGameObject("Main Camera");
  auto* cam = go->AddComponent<engine::Camera>();
  cam->orthographicSize = 10;
  cam->backgroundColor = palette::background;
  go->transform()->localPosition = {0, 0, -10};
  go->AddComponent<engine::AudioListener>();
  *shaker = go->AddComponent<CameraShaker>();
  return go;
}

// The direction is an angle in degrees with 90 pointing straight up. The two calls use 65 at x =
// -6 and 115 at x = 6, that is 25 degrees to either side of vertical, so both bursts lean towards
// the middle.
engine::ParticleSystem* BuildConfetti(engine::App& app, const char* name, Vector2 at, float direction) {
  GameObject* go = app.CreateGameObject(name);
  go->transform()->localPosition = {at.x, at.y, 0};
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->burstCount = 90;
  ps->startSpeed = 14;
  ps->startLifetime = 2.2f;
  ps->startSize = 0.32f;
  ps->gravity = 9;
  ps->direction = direction;
  ps->spread = 50;
  ps->palette = {palette::primary, palette::accent, palette::success, palette::danger, {0.98f, 0.83f, 0.25f, 1}};
  // Starts switched off; the manager receives both emitters in completeParts and decides when they
  // play.
  go->SetActive(false);
  return ps;
}

// Needs ui.uiPanel, and fills in levelText, progress, fill and shopButton for the later steps.
void BuildTopBar(Ui& ui, OneLineManager* m) {
  GameObject* top = ui::Rect(ui.uiPanel, "TopBar", kTop, {0, -150}, {1080, 300});
  // The level and its progress sit on a card of their own, legible on every background.
  GameObject* chip = ui::Rect(top, "TopBarCard", kCenter, {0, -4}, {660, 240});
  ui::Picture(chip, "panel", palette::panel, false, 48);
  GameObject* label = ui::Rect(top, "LevelText", kCenter, {0, 40}, {560, 110});
  // The level number is read while the scene is built, so the label is already right before the
  // manager first touches it.
  ui.levelText = ui::Label(label, "Level " + std::to_string(Preferences::LevelNumber()), 76, palette::text, true);

  ui.progress = ui::Rect(top, "ProgressBar", kCenter, {-20, -60}, {480, 34});
  ui::Picture(ui.progress, "bar_track", palette::backgroundAlt, false, 17);
  GameObject* fill = ui::Rect(ui.progress, "ProgressFill", kCenter, {0, 0}, {480, 34});
  ui.fill = ui::Picture(fill, "", palette::primary, false, 17);
  // The picture keeps its full width of 480 and fillAmount decides how much of it shows: 0.5 would
  // show 240. Progress is therefore changed through fillAmount, not through the size of the
  // rectangle.
  ui.fill->type = engine::Image::Type::Filled;
  ui.fill->fillMethod = engine::Image::FillMethod::Horizontal;
  ui.fill->fillAmount = 0;
  // A child of the bar, anchored to its right edge, so it moves with the bar and is hidden with
  // it.
  GameObject* badge = ui::Rect(ui.progress, "ProgressHardBadge", {1.0f, 0.5f}, {44, 0}, {60, 60});
  ui::Picture(badge, "hard_badge", palette::danger);
  // Loading only ever switches it on (for "lvlprogression" 1), so it is authored off.
  ui.progress->SetActive(false);

  // The click handlers outlive this function, so they hold a copy of the manager pointer. The
  // manager must therefore live as long as the buttons do.
  OneLineManager* mgr = m;
  ui::Button(top, "SettingsButton", {0.0f, 0.5f}, {110, 20}, {140, 140}, "icon_settings", palette::button,
             [mgr] { mgr->SettingsState(true); });
  ui.shopButton =
      ui::Button(top, "ShopButton", {1.0f, 0.5f}, {-110, 20}, {140, 140}, "icon_shop", palette::button, nullptr);
}

// Has to run before BuildSettingsPanel, which copies ui.pulsing. The three buttons have centres
// 260 apart and are 180 wide, which leaves 80 between neighbours.
void BuildBottomBar(Ui& ui, OneLineManager* m) {
  ui.bottom = ui::Rect(ui.uiPanel, "BottomButtons", kBottom, {0, 330}, {1080, 220});
  OneLineManager* mgr = m;
  engine::Button* hint = ui::Button(ui.bottom, "HintButton", kCenter, {-260, 0}, {180, 180}, "icon_hint",
                                    palette::accent, [mgr] { mgr->CallHint(); });
  // The hint button breathes now and then, to be found.
  auto* pulse = hint->gameObject()->AddComponent<TweenScale>();
  pulse->scaleTo = {1.12f, 1.12f, 1};
  pulse->scaleTime = 0.35f;
  // The tween runs again after a pause of 2.5 s, so the button moves in short pulses and not all
  // the time.
  pulse->isRepeatDelay = true;
  pulse->repeatDelay = 2.5f;
  pulse->resetOnDisable = true;
  // Registers the tween with the reduced-motion switch. Another endlessly moving control needs the
  // same line, or the switch will not reach it.
  ui.pulsing.push_back(engine::Ref<engine::Component>(pulse));
  ui::Button(ui.bottom, "ReplayButton", kCenter, {0, 0}, {180, 180}, "icon_replay", palette::button,
             [mgr] { mgr->Replay(); });
  ui::Button(ui.bottom, "SkipButton", kCenter, {260, 0}, {180, 180}, "icon_skip", palette::primary,
             [mgr] { mgr->CallSkip(); });
}

// The marks hang on the canvas and not on uiPanel, so switching uiPanel off leaves them visible.
// They are built switched off, to be shown when their moment comes.
void BuildMarks(Ui& ui) {
  ui.tick = ui::Rect(ui.canvas, "Tick", kTop, {0, -520}, {220, 220});
  ui::Picture(ui.tick, "tick", palette::success);
  ui.tick->SetActive(false);

  ui.cross = ui::Rect(ui.canvas, "Cross", kTop, {0, -520}, {200, 200});
  // The image is kept because AccessibleFeedback below needs the ordinary cross as well as its own
  // two marks.
  engine::Image* crossImage = ui::Picture(ui.cross, "cross", palette::danger);
  ui.cross->SetActive(false);

  // Colour-blind-safe feedback: outcome shapes in the safe colours, shown only with the switch on.
  auto* feedback = ui.canvas->AddComponent<AccessibleFeedback>();
  feedback->cross = engine::Ref<engine::Image>(crossImage);
  // Placed 80 units below the ordinary tick and cross, at -600 against -520, and smaller than
  // both.
  GameObject* completeMark = ui::Rect(ui.canvas, "CompleteMark", kTop, {0, -600}, {150, 150});
  ui::Picture(completeMark, "tick", AccessibleFeedback::kSafeComplete);
  completeMark->SetActive(false);
  feedback->completeMark = engine::Ref<GameObject>(completeMark);
  GameObject* failMark = ui::Rect(ui.canvas, "FailMark", kTop, {0, -600}, {150, 150});
  ui::Picture(failMark, "cross", AccessibleFeedback::kSafeFail);
  failMark->SetActive(false);
  feedback->failMark = engine::Ref<GameObject>(failMark);

  ui.praise = ui::Rect(ui.canvas, "APText", kTop, {0, -390}, {640, 200});
  GameObject* burst = ui::Rect(ui.praise, "PraiseBurst", kCenter, {0, 0}, {700, 700});
  ui::Picture(burst, "burst", {1, 0.85f, 0.4f, 0.16f});
  auto* turn = burst->AddComponent<UpdateRotate>();
  turn->isRotating = true;
  turn->rotationSpeed = {0, 0, 0.6f};
  // Only the first of the praise pictures; BuildPlayScene gives the manager the list praise_0 to
  // praise_3, in the same 640 by 200 size as this rectangle.
  ui::Picture(ui.praise, "praise_0", engine::Color::white());
  ui.praise->SetActive(false);

  // The hard-level intro: the card punches in with its cue and everything fades before input opens
  // at 3 s ("CallHardLevelOff").
  ui.hardIntro = ui::Stretch(ui.canvas, "HardLevelAnimation");
  ui::Picture(ui.hardIntro, "", {0.08f, 0.09f, 0.16f, 0.35f});
  FadeOutBefore(ui.hardIntro, 2.5f);
  GameObject* card = ui::Rect(ui.hardIntro, "HardLevelCard", kCenter, {0, 200}, {860, 300});
  ui::Picture(card, "hard_card", palette::danger, false, 60);
  // The card starts at 40 % and reaches full size in 0.45 s, overshooting a little on the way
  // because of OutBack.
  card->transform()->localScale = {0.4f, 0.4f, 1};
  auto* punch = card->AddComponent<TweenScale>();
  punch->scaleTo = {1, 1, 1};
  punch->scaleTime = 0.45f;
  punch->easeType = engine::Ease::OutBack;
  punch->completeCallbackAllowed = true;
  // The cue comes when the punch has landed. The sound player is looked up at that moment, because
  // it is built after this function has run; without one the card is silent.
  punch->completeEvent.AddListener([] {
    if (OneLineAudio* audio = OneLineAudio::inst.get()) audio->PlayHard();
  });
  // The card gets a fade of its own with the same delay as its parent's, so that the two disappear
  // together.
  FadeOutBefore(card, 2.5f);
  ui.hardIntro->SetActive(false);
}

// Replay is offered twice: ContinueButton first moves the level on, CompleteReplayButton leaves
// the level as it is.
void BuildCompletePanel(Ui& ui, OneLineManager* m) {
  // The level lines sit at the top and the controls at the bottom; the middle of the card stays free
  // for the medium rectangle that the large banner shows there.
  GameObject* card;
  ui.complete = ui::Panel(ui.canvas, "CompletePanel", {900, 1400}, &card);
  PopIn(card);
  GameObject* title = ui::Rect(card, "CompleteTitle", kTop, {0, -120}, {760, 110});
  ui::Label(title, "Level complete!", 78, palette::text, true);
  GameObject* number = ui::Rect(card, "CompleteLevelNumber", kTop, {0, -210}, {760, 64});
  // Sits on the panel and not on the card, and gets the two labels that are left blank here, the
  // level number and the note on the next level.
  auto* info = ui.complete->AddComponent<CompletePanelInfo>();
  info->levelText = ui::Label(number, "", 50, palette::primary, true);
  GameObject* star = ui::Rect(card, "CompleteStar", kTop, {0, -350}, {190, 190});
  ui::Picture(star, "star", palette::accent);
  // The star pops as the panel opens, with the celebration cue.
  star->transform()->localScale = {0.5f, 0.5f, 1};
  auto* starPop = star->AddComponent<TweenScale>();
  starPop->scaleTo = {1, 1, 1};
  starPop->scaleTime = 0.4f;
  starPop->easeType = engine::Ease::OutBack;
  // Sets the star back to half size when the panel closes, so that it pops, and its completion cue
  // can sound, at the next opening too.
  starPop->resetOnDisable = true;
  starPop->completeCallbackAllowed = true;
  // Looks the player up when the pop ends, as the hard-level card does, since none exists yet
  // while this panel is being built.
  starPop->completeEvent.AddListener([] {
    if (OneLineAudio* audio = OneLineAudio::inst.get()) audio->PlayWinParti();
  });
  GameObject* hard = ui::Rect(card, "CompleteNextHard", kTop, {0, -490}, {760, 60});
  info->hardText = ui::Label(hard, "", 42, palette::text);
  OneLineManager* mgr = m;
  // The order inside the handler counts: LevelUpdate comes first so that the Replay after it
  // starts from the updated level.
  ui::LabelButton(card, "ContinueButton", kBottom, {0, 270}, {600, 150}, "Continue", palette::primary,
                  engine::Color::white(), [mgr] {
                    mgr->LevelUpdate();
                    mgr->Replay();
                  });
  ui::LabelButton(card, "CompleteReplayButton", kBottom, {0, 120}, {600, 132}, "Replay", palette::backgroundAlt,
                  palette::text, [mgr] { mgr->Replay(); });
  ui.complete->SetActive(false);
}

// Expects ui.pulsing to be filled and ump to exist already, and leaves resetProgressButton for
// BuildResetConfirmPanel. The switches are handled by two components on the panel: SettingsManager
// for music, sound and vibration, AccessibilitySettings for the other two.
void BuildSettingsPanel(Ui& ui, OneLineManager* m, UmpManager* ump, const Settings& settings) {
  GameObject* card;
  ui.settings = ui::Panel(ui.canvas, "SettingsPanel", {860, 1580}, &card);
  PopIn(card);
  GameObject* title = ui::Rect(card, "SettingsTitle", kTop, {0, -120}, {760, 110});
  ui::Label(title, "Settings", 78, palette::text, true);
  auto* sm = ui.settings->AddComponent<SettingsManager>();
  // The names of the two switch pictures. Each row is created showing "switch_on", whatever is
  // stored, so the components need both names to show the real state.
  sm->onSprite.name = "switch_on";
  sm->offSprite.name = "switch_off";
  sm->privacyPolicyUrl = settings.privacyPolicyUrl;
  SettingsManager* s = sm;
  // Builds one line of the panel and returns its switch. The button gets the plain name and its
  // companions a suffix: "MusicButton" comes with "MusicButtonRow", "MusicButtonIcon" and
  // "MusicButtonLabel". It captures by reference, which is fine only because it is called within
  // this function and never stored.
  auto row = [&](const char* name, const char* icon, const char* label, float y, std::function<void()> click) {
    GameObject* r = ui::Rect(card, std::string(name) + "Row", kTop, {0, y}, {720, 150});
    GameObject* ic = ui::Rect(r, std::string(name) + "Icon", {0.0f, 0.5f}, {60, 0}, {100, 100});
    ui::Picture(ic, icon, palette::primary);
    GameObject* tx = ui::Rect(r, std::string(name) + "Label", {0.0f, 0.5f}, {325, 0}, {390, 100});
    auto* t = ui::Label(tx, label, 50, palette::text);
    t->alignment = engine::Text::Align::Left;
    // 132 units tall: 44 CSS px on a phone of 360 (the switch keeps its track's shape).
    return ui::Button(r, name, {1.0f, 0.5f}, {-100, 0}, {200, 132}, "switch_on", engine::Color::white(),
                      std::move(click));
  };
  // Rows are 150 tall and 150 apart, so they touch without overlapping. One more below the last at
  // -880 would be at -1030, which is 550 above the bottom of the 1580 card and so on top of
  // PrivacyChoicesButton at 540; the card would have to grow first.
  sm->musicBtn = row("MusicButton", "icon_music", "Music", -280, [s] { s->MusicPressed(); });
  sm->soundBtn = row("SoundButton", "icon_sound", "Sound", -430, [s] { s->SoundPressed(); });
  sm->vibrateBtn = row("VibrateButton", "icon_vibrate", "Vibration", -580, [s] { s->VibratePressed(); });
  auto* access = ui.settings->AddComponent<AccessibilitySettings>();
  access->onSprite.name = "switch_on";
  access->offSprite.name = "switch_off";
  // The list is copied, so a tween added to ui.pulsing after this line would be missed. It must be
  // set before ApplyReducedMotion, which applies the stored choice to these tweens at once.
  access->pulsing = ui.pulsing;
  access->ApplyReducedMotion();
  AccessibilitySettings* acc = access;
  access->colorBlindBtn =
      row("ColorBlindButton", "icon_colour", "Colour-blind", -730, [acc] { acc->ColorBlindPressed(); });
  access->reducedMotionBtn =
      row("ReducedMotionButton", "icon_motion", "Reduce motion", -880, [acc] { acc->ReducedMotionPressed(); });
  // Where consent applies, the player can change the answer given on the consent form at any time.
  engine::Button* privacyChoices =
      ui::LabelButton(card, "PrivacyChoicesButton", kBottom, {0, 540}, {600, 132}, "Privacy choices",
                      palette::backgroundAlt, palette::text, [ump] { ump->ShowPrivacyChoices(); });
  // Decided once, while the scene is built. The button is hidden rather than left out, so the
  // buttons below keep their places and a gap remains above them.
  privacyChoices->gameObject()->SetActive(UmpManager::PrivacyChoicesApply());
  // Gets no action here because the dialog it opens does not exist yet.
  ui.resetProgressButton = ui::LabelButton(card, "ResetProgressButton", kBottom, {0, 398}, {600, 132}, "Reset progress",
                                           palette::backgroundAlt, palette::danger, nullptr);
  ui::LabelButton(card, "PrivacyButton", kBottom, {0, 256}, {600, 132}, "Privacy policy", palette::backgroundAlt,
                  palette::text, [s] { s->PrivacyPolicy(); });
  OneLineManager* mgr = m;
  ui::LabelButton(card, "SettingsCloseButton", kBottom, {0, 114}, {600, 132}, "Close", palette::primary,
                  engine::Color::white(), [mgr] { mgr->SettingsState(false); });
  ui.settings->SetActive(false);
}

// Reset progress asks first: it erases every stored preference; the consent answer stays.
void BuildResetConfirmPanel(Ui& ui, UmpManager* ump) {
  // Must run after BuildSettingsPanel, because the last line adds the opening action to the button
  // made there.
  GameObject* card;
  ui.resetConfirm = ui::Panel(ui.canvas, "ResetConfirmPanel", {860, 640}, &card);
  PopIn(card);
  GameObject* title = ui::Rect(card, "ResetConfirmTitle", kTop, {0, -120}, {760, 110});
  ui::Label(title, "Reset progress?", 72, palette::text, true);
  GameObject* note = ui::Rect(card, "ResetConfirmNote", kTop, {0, -230}, {780, 80});
  ui::Label(note, "This erases every level and setting", 40, palette::textMuted);
  // A copy for the handlers: ui belongs to BuildPlayScene and is gone by the time a button is
  // pressed.
  GameObject* panel = ui.resetConfirm;
  // The reset goes through the consent manager and not through the level manager; Cancel merely
  // hides the dialog.
  ui::LabelButton(card, "ResetConfirmButton", kBottom, {0, 230}, {600, 132}, "Reset", palette::danger,
                  engine::Color::white(), [ump] { ump->Restart(); });
  ui::LabelButton(card, "ResetCancelButton", kBottom, {0, 90}, {600, 132}, "Cancel", palette::backgroundAlt,
                  palette::text, [panel] { panel->SetActive(false); });
  ui.resetConfirm->SetActive(false);
  // Opening leaves the settings panel as it is, so Cancel brings the player back to it.
  ui.resetProgressButton->onClick.AddListener([panel] { panel->SetActive(true); });
}

// Opened and closed through the manager's HowToPlayState. Unlike the other cards this one gets no
// PopIn.
void BuildHowToPlayPanel(Ui& ui, OneLineManager* m) {
  GameObject* card;
  ui.howToPlay = ui::Panel(ui.canvas, "HowToPlayPanel", {880, 1100}, &card);
  GameObject* title = ui::Rect(card, "HowToPlayTitle", kTop, {0, -110}, {780, 110});
  ui::Label(title, "How to play", 78, palette::text, true);
  GameObject* demo = ui::Rect(card, "HowToPlayDemo", kCenter, {0, 90}, {600, 520});
  ui::Picture(demo, "howto_demo", palette::backgroundAlt, false, 40);
  // The demonstration: a hand tracing the pictured house, corner to corner, for ever.
  const Vector2 corners[5] = {{-122, -132}, {120, -132}, {120, 34}, {0, 156}, {-122, 34}};
  auto* mover = demo->AddComponent<PathMoveLoop>();
  for (int i = 0; i < 5; ++i) {
    // Each corner becomes a tiny object without a picture, because the mover follows transforms
    // and not coordinates. As children of the demo they move along with the picture.
    GameObject* waypoint = ui::Rect(demo, "HowToPlayCorner" + std::to_string(i), kCenter, corners[i], {1, 1});
    mover->locationTransforms.push_back(engine::Ref<engine::Transform>(waypoint->transform()));
  }
  // Starts near the first corner, at (-102, -172), the corner (-122, -132) shifted by (20, -40).
  // The corners match the drawn house, so a new picture needs new corners.
  GameObject* hand = ui::Rect(demo, "HowToPlayHand", kCenter, corners[0] + Vector2{20, -40}, {110, 110});
  ui::Picture(hand, "hand", engine::Color::white());
  mover->objectToMove = engine::Ref<engine::Transform>(hand->transform());
  mover->speed = 320;
  mover->startMove = true;
  GameObject* tip = ui::Rect(card, "HowToPlayTip", kBottom, {0, 300}, {780, 140});
  ui::Label(tip, "Trace every line in one stroke", 50, palette::textMuted);
  OneLineManager* mgr = m;
  ui::LabelButton(card, "HowToPlayCloseButton", kBottom, {0, 120}, {600, 132}, "Got it", palette::primary,
                  engine::Color::white(), [mgr] { mgr->HowToPlayState(false); });
  ui.howToPlay->SetActive(false);
}

// Builds two things with different parents: the "Time's up!" panel on the canvas, and the
// countdown text under uiPanel, which disappears whenever uiPanel is switched off.
void BuildTimeoutPanel(Ui& ui, OneLineManager* m) {
  GameObject* card;
  ui.timeout = ui::Panel(ui.canvas, "TimeoutPanel", {900, 1300}, &card);
  PopIn(card);
  GameObject* title = ui::Rect(card, "TimeoutTitle", kTop, {0, -110}, {760, 120});
  ui::Label(title, "Time's up!", 80, palette::text, true);
  GameObject* icon = ui::Rect(card, "TimeoutIcon", kTop, {0, -260}, {160, 160});
  ui::Picture(icon, "timer", palette::danger);
  OneLineManager* mgr = m;
  ui::LabelButton(card, "TimeoutRetryButton", kBottom, {0, 160}, {600, 140}, "Try again", palette::primary,
                  engine::Color::white(), [mgr] { mgr->Replay(); });
  ui.timeout->SetActive(false);

  // Only the object is kept in ui; the label put on it is not stored, so whoever writes the time
  // has to get the text from the object.
  ui.timer = ui::Rect(ui.uiPanel, "LevelTimer", kTop, {0, -340}, {300, 80});
  ui::Label(ui.timer, "", 56, palette::danger, true);
  ui.timer->SetActive(false);
}

// Neither object is stored in ui: they are made switched off, and their names are the way to find
// them later. PlaySceneObjectNames lists both, so a snapshot can report them.
void BuildAdPlaceholders(Ui& ui) {
  GameObject* banner = ui::Rect(ui.canvas, "Banner", kBottom, {0, 80}, {1080, 160});
  ui::Picture(banner, "banner_placeholder", palette::placeholder);
  banner->SetActive(false);
  GameObject* mrec = ui::Rect(ui.canvas, "MediumRectangle", kCenter, {0, -300}, {900, 750});
  ui::Picture(mrec, "mrec_placeholder", palette::placeholder);
  mrec->SetActive(false);
}

// Returns the panel and hands the R_Manager component out through the parameter; BuildPlayScene
// uses only the latter. The component sits on the panel itself, which starts switched off.
GameObject* BuildReviewPrompt(Ui& ui, R_Manager** review) {
  // A dialog over the complete panel: a deeper dim and a smaller card of its own.
  GameObject* panel = ui::Stretch(ui.canvas, "ReviewPrompt");
  ui::Picture(panel, "", {0.05f, 0.06f, 0.1f, 0.72f}, true);
  GameObject* card = ui::Rect(panel, "ReviewPromptCard", kCenter, {0, 0}, {720, 600});
  ui::Picture(card, "panel", palette::panel, true, 56);
  PopIn(card);
  GameObject* title = ui::Rect(card, "ReviewTitle", kTop, {0, -115}, {660, 110});
  ui::Label(title, "Enjoying One Line?", 60, palette::text, true);
  GameObject* stars = ui::Rect(card, "ReviewStars", kTop, {0, -250}, {520, 104});
  ui::Picture(stars, "stars_5", palette::accent);
  GameObject* ask = ui::Rect(card, "ReviewAsk", kTop, {0, -355}, {660, 56});
  ui::Label(ask, "A rating helps us a lot", 40, palette::text);
  *review = panel->AddComponent<R_Manager>();
  // The handler takes this copy because the review parameter points at a local variable of
  // BuildPlayScene, which is gone when the button is pressed.
  R_Manager* r = *review;
  ui::LabelButton(card, "ReviewCloseButton", kTop, {0, -475}, {560, 132}, "Close", palette::primary,
                  engine::Color::white(), [r] { r->Close(); });
  panel->SetActive(false);
  return panel;
}

}  // namespace

// The names CaptureState looks up for its "active" list. They have to match the names given in the
// builders exactly: a renamed object raises no error and just vanishes from the snapshot. The list
// is created on the first call and shared afterwards.
const std::vector<const char*>& PlaySceneObjectNames() {
  static const std::vector<const char*> names = {"CompletePanel",
                                                 "SettingsPanel",
                                                 "HowToPlayPanel",
                                                 "TimeoutPanel",
                                                 "Cross",
                                                 "Tick",
                                                 "HardLevelAnimation",
                                                 "ProgressBar",
                                                 "ProgressFill",
                                                 "LevelText",
                                                 "Hand",
                                                 "UiPanel",
                                                 "HintButton",
                                                 "SkipButton",
                                                 "ReplayButton",
                                                 "SettingsButton",
                                                 "SettingsCloseButton",
                                                 "MusicButton",
                                                 "SoundButton",
                                                 "VibrateButton",
                                                 "PrivacyButton",
                                                 "PrivacyChoicesButton",
                                                 "HowToPlayCloseButton",
                                                 "ContinueButton",
                                                 "CompleteReplayButton",
                                                 "APText",
                                                 "ReviewPrompt",
                                                 "ShopButton",
                                                 "Banner",
                                                 "MediumRectangle",
                                                 "AdTimerPanel",
                                                 "LevelTimer",
                                                 "Confetti",
                                                 "DrawParticles",
                                                 "OneLineAudio",
                                                 "ShopPanel",
                                                 "ShopCloseButton",
                                                 "ShopTab0",
                                                 "ShopTab1",
                                                 "ShopTab2",
                                                 "ResetConfirmPanel",
                                                 "ConsentDialog",
                                                 "CompleteMark",
                                                 "FailMark",
                                                 "AppOpenAd"};

  return names;
}

// Builds the whole scene for one run from the settings and levels held by game. A new builder has
// to come after whatever it reads from ui, and a new reference for the manager belongs in the
// block at the end.
void BuildPlayScene(engine::App& app, Game& game) {
  CameraShaker* shaker = nullptr;
  GameObject* camera = BuildCamera(app, &shaker);
  BuildServices(app, game);
  // Needs the camera, which is why the camera is built before anything else.
  BuildInGamePlacement(app, camera->GetComponent<engine::Camera>(), game.settings().ads.placementId);

  // Carries the manager and also the memory handler, the consent manager and the shop. The manager
  // comes first, since the handlers of most panels capture it, but its fields stay unset until the
  // UI exists.
  GameObject* managerObject = app.CreateGameObject("OneLineManager");
  auto* m = managerObject->AddComponent<OneLineManager>();
  managerObject->AddComponent<LowMemoryHandler>();

  // World: the pencil marker and the particles the board and the flow switch on.
  GameObject* hand = app.CreateGameObject("Hand");
  auto* pencil = hand->AddComponent<engine::SpriteRenderer>();
  pencil->sprite.name = "pencil";
  pencil->size = {1.1f, 1.1f};
  pencil->sortingOrder = 20;
  hand->SetActive(false);

  // The drawing particles ride on the pencil, at the tip of the stroke.
  GameObject* drawParticles = app.CreateGameObject("DrawParticles", hand);
  auto* drawPart = drawParticles->AddComponent<engine::ParticleSystem>();
  // A steady stream in place of a burst: 40 particles a second, each living 0.5 s, so about 20 are
  // visible while the player draws.
  drawPart->burstCount = 0;
  drawPart->emissionRate = 40;
  drawPart->looping = true;
  drawPart->startSpeed = 1.2f;
  drawPart->startLifetime = 0.5f;
  drawPart->startSize = 0.16f;

  // One emitter on each side, with x positions and directions mirrored about the middle.
  auto* confettiLeft = BuildConfetti(app, "Confetti", {-6, -10}, 65);
  auto* confettiRight = BuildConfetti(app, "ConfettiRight", {6, -10}, 115);

  // Canvases below order 0 are drawn behind the world: the background picture the shop changes.
  GameObject* backCanvas = ui::Canvas(app, "BackgroundCanvas", -10);
  GameObject* backgroundObject = ui::Stretch(backCanvas, "Background");
  // Kept in a variable because the shop replaces this picture; "bg_0" is what shows until then.
  auto* background = ui::Picture(backgroundObject, "bg_0", engine::Color::white());

  // The braces set every pointer to null, so a field whose builder has not run is null and not
  // garbage.
  Ui ui{};
  ui.canvas = ui::Canvas(app, "Canvas", 0);
  ui.uiPanel = ui::Stretch(ui.canvas, "UiPanel");
  BuildTopBar(ui, m);
  // Has to come before BuildSettingsPanel, which passes the pulse registered here to the
  // reduced-motion switch.
  BuildBottomBar(ui, m);
  BuildMarks(ui);
  BuildAdPlaceholders(ui);
  BuildTimeoutPanel(ui, m);
  BuildCompletePanel(ui, m);
  R_Manager* review = nullptr;
  BuildReviewPrompt(ui, &review);
  BuildHowToPlayPanel(ui, m);
  // The consent cycle runs over the first level: the form shows until the player has chosen.
  auto* ump = managerObject->AddComponent<UmpManager>();
  // Set straight after the component is made, and before the panels that call into it are built.
  ump->isTestMode = game.settings().consentTestMode;
  BuildSettingsPanel(ui, m, ump, game.settings());
  // Optional: when the setting is off, no countdown object is made and "AdTimerPanel" does not
  // appear in a snapshot.
  if (game.settings().ads.countdownPanel) BuildAdCountdown(app, ui.canvas);
  BuildResetConfirmPanel(ui, ump);
  // Built from the app and not from ui.canvas; the returned object is needed only for
  // objectsToCheck below.
  GameObject* consentDialog = sdk::ConsentDialog::Build(app);

  OneLineAudio* sounds = BuildSoundPlayer(app, game);

  auto* shop = managerObject->AddComponent<Shop>();
  // Collects what the shop panel works on: the pencil and background it restyles and the button
  // that opens it. That button has had no click action until now.
  ShopPanelSetup shopSetup;
  shopSetup.pencil = engine::Ref<engine::SpriteRenderer>(pencil);
  shopSetup.background = engine::Ref<engine::Image>(background);
  shopSetup.openButton = ui.shopButton;
  BuildShopPanel(app, ui.canvas, *shop, shopSetup);

  // From here on the manager is given the finished objects. References are used in place of plain
  // pointers because the manager outlives this function and its local ui.
  m->shaker = Ref<CameraShaker>(shaker);
  m->sounds = Ref<OneLineAudio>(sounds);
  m->ShopeManager = Ref<Shop>(shop);
  // The six dialogs the manager checks as a group. A further dialog is not picked up by itself; it
  // has to be added to this list.
  m->objectsToCheck = {Ref<GameObject>(ui.settings), Ref<GameObject>(ui.howToPlay),    Ref<GameObject>(ui.complete),
                       Ref<GameObject>(ui.timeout),  Ref<GameObject>(ui.resetConfirm), Ref<GameObject>(consentDialog)};
  m->completeParts = {Ref<engine::ParticleSystem>(confettiLeft), Ref<engine::ParticleSystem>(confettiRight)};
  // The fill and its bar are handed over separately: the first is changed through fillAmount, the
  // second is switched on and off as a whole.
  m->fillerImg = Ref<engine::Image>(ui.fill);
  m->progressionObject = Ref<GameObject>(ui.progress);
  m->lvlTimerObj = Ref<GameObject>(ui.timer);
  m->lvlFail = Ref<GameObject>(ui.timeout);
  m->completePanel = Ref<GameObject>(ui.complete);
  m->settingPanel = Ref<GameObject>(ui.settings);
  m->bottomBtns = Ref<GameObject>(ui.bottom);
  m->tick = Ref<GameObject>(ui.tick);
  m->cross = Ref<GameObject>(ui.cross);
  m->APText = Ref<GameObject>(ui.praise);
  // Adds praise_0 to praise_3. A fifth picture needs both the image and a higher limit here.
  for (int i = 0; i < 4; ++i) m->APTextSprite.push_back({"praise_" + std::to_string(i), {640, 200}, 100});
  m->howToPlayPanel = Ref<GameObject>(ui.howToPlay);
  m->hardLevelAnimation = Ref<GameObject>(ui.hardIntro);
  m->levelText = Ref<engine::Text>(ui.levelText);
  m->uiPanel = Ref<GameObject>(ui.uiPanel);
  m->R_Manager = Ref<R_Manager>(review);
  m->Hand = Ref<GameObject>(hand);
  m->drawPart = Ref<engine::ParticleSystem>(drawPart);
  // Copies the levels in catalogue order, so position i in levelInfos is entry i of the catalogue
  // and reordering the catalogue changes which level an index means. An empty catalogue leaves the
  // list empty.
  for (const LoadedLevel& l : game.levels()) {
    LevelInfo info;
    info.level = l.prefab;
    info.isHardLevel = l.entry.isHardLevel;
    info.drawLineColor = l.entry.drawLineColor;
    info.lvlTime = l.entry.lvlTime;
    // The info is built anew in each pass, so moving it into the list leaves nothing behind for
    // the next level.
    m->levelInfos.push_back(std::move(info));
  }
}

}  // namespace oneline
