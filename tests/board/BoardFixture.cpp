/*
 * Builds a small playable board in code and drives it with made-up touches, one app step at a
 * time. Figure makes the level data, BuildScene sets up the manager and its objects around it, and
 * BuildFigure instantiates the level; the stroke helpers then need that level and the camera from
 * SetUp. World positions become screen touches in TouchAt, and Frame hands them to the app for a
 * single step. Results are read back from the level's objects, the vibration service, the sound
 * source and the event log on disk.
 */
#include "BoardFixture.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <random>

#include "board/LevelTemplate.hpp"
#include "engine/Application.hpp"
#include "engine/Log.hpp"
#include "engine/PreferenceStore.hpp"
#include "engine/Prefs.hpp"
#include "flow/OneLineManager.hpp"
#include "presentation/OneLineAudio.hpp"
#include "sdk/EventLog.hpp"
#include "sdk/vibration/Vibrator.hpp"

using namespace game;

using engine::Vector2;
using engine::Vector3;

namespace boardtest {

// Gives count points spread evenly from a to b; 5 points lie at 0, 0.25, 0.5, 0.75 and 1 of the
// way. The ends are written again so they equal a and b exactly, free of rounding. The count must
// be at least 2, because the step divides by count - 1.
std::vector<Vector2> Line(Vector2 a, Vector2 b, int count) {
  std::vector<Vector2> out;
  for (int i = 0; i < count; ++i) out.push_back(Vector2::Lerp(a, b, float(i) / float(count - 1)));
  out.front() = a;
  out.back() = b;
  return out;
}

// An edge names its corners by index into the corner list. If it brings no points of its own, it
// becomes a straight path between those two corners. The four line states get different colours,
// so a test can tell them apart.
LevelFile Figure(std::vector<Vector2> corners, std::vector<EdgeDef> edges) {
  LevelFile file;
  file.name = "test";
  file.cameraSize = 8;
  file.cameraSizeComp = 8;
  for (Vector2 c : corners) file.corners.push_back({c, 0.5f, false});
  for (auto& e : edges) {
    LevelPath p;
    p.corners = {e.from, e.to};
    p.points = e.points.empty() ? std::vector<Vector2>{corners[size_t(e.from)], corners[size_t(e.to)]} : e.points;
    file.paths.push_back(p);
  }
  file.levelLineGradient = engine::Gradient(engine::Color{0.8f, 0.8f, 0.8f, 1});
  file.drawLineGradient = engine::Gradient(engine::Color{0.1f, 0.1f, 0.9f, 1});
  file.completeLineGradient = engine::Gradient(engine::Color{0.1f, 0.9f, 0.1f, 1});
  file.failLineGradient = engine::Gradient(engine::Color{0.9f, 0.1f, 0.1f, 1});
  return file;
}

void BoardTest::SetUp() {
  engine::Debug::SetQuiet(true);
  engine::Prefs::Use(std::make_unique<engine::MemoryPreferenceStore>());
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  dataDir = std::filesystem::temp_directory_path() /
            ("oneline-board-" + std::to_string(std::random_device{}()) + "-" + info->name());
  std::filesystem::create_directories(dataDir);
  // The log is closed before the data path moves, so a log left open by an earlier test is not
  // carried into this one. LevelEvents later reads from this same folder.
  sdk::EventLog::Close();
  engine::Application::SetDataPath(dataDir);
  // The service is shared by the whole process, so durations recorded by an earlier test would
  // otherwise show up in Vibrations.
  sdk::Vibrator::GetSystemService().Clear();

  app.SetScreenSize({1024, 1024});
  engine::GameObject* camObject = app.CreateGameObject("Main Camera");
  cam = camObject->AddComponent<engine::Camera>();
  cam->orthographicSize = 8;
  entryColor = engine::Gradient(engine::Color{0.2f, 0.4f, 1.0f, 1});
}

// The log is closed before its folder is deleted. The error code overload keeps a failed removal
// from throwing out of the tear-down.
void BoardTest::TearDown() {
  sdk::EventLog::Close();
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
}

// Calling the two halves separately lets a test change the manager before the figure exists.
void BoardTest::Build(const LevelFile& file, bool hardLevel, int entries, int index) {
  BuildScene(file, hardLevel, entries, index);
  BuildFigure();
}

void BoardTest::BuildScene(const LevelFile& file, bool hardLevel, int entries, int index) {
  {
    engine::App::BuildScope scope(app);
    engine::GameObject* m = app.CreateGameObject("Manager");
    manager = m->AddComponent<OneLineManager>();
    manager->SetEnabled(false);  // Awake registers the instance; no start routine

    engine::GameObject* a = app.CreateGameObject("Audio");
    soundSource = a->AddComponent<engine::AudioSource>();
    audio = a->AddComponent<OneLineAudio>();
    audio->soundSource = soundSource;
    // The pointer is also kept in the fixture, because FailClipPlaying compares the playing clip
    // with this very object.
    failClip = std::make_shared<engine::AudioClip>(engine::AudioClip{"fail", 0.5f, ""});
    audio->fail = failClip;
    manager->sounds = audio;

    cross = app.CreateGameObject("Cross");
    cross->SetActive(false);
    hand = app.CreateGameObject("Hand");
    hand->SetActive(false);
    hardIntro = app.CreateGameObject("Hard Level Animation");
    hardIntro->SetActive(hardLevel);
    manager->cross = cross;
    manager->Hand = hand;
    manager->hardLevelAnimation = hardIntro;

    LevelInfo entry;
    entry.level = MakeLevelPrefab(std::make_shared<const LevelFile>(file));
    entry.isHardLevel = hardLevel;
    entry.drawLineColor = entryColor;
    // All entries are copies of one level, so index changes the position in the list and not the
    // figure. It must be below entries, as BuildFigure uses it unchecked.
    manager->levelInfos.assign(size_t(entries), entry);
    manager->levelIndex = index;
  }
}

// A failed ASSERT here leaves just this function, not the test that called it. The manager gets
// its level by hand, before the first frame runs, since its start routine is switched off.
void BoardTest::BuildFigure() {
  engine::GameObject* root = app.Instantiate(manager->levelInfos[size_t(manager->levelIndex)].level, Vector3{});
  ASSERT_NE(root, nullptr);
  level = root->GetComponent<OneLineLevel>();
  ASSERT_NE(level, nullptr);
  manager->level = level;
  NoTouch();  // the figure's first frame: its set-up
}

engine::Touch BoardTest::TouchAt(Vector2 world, engine::TouchPhase phase, int finger) const {
  engine::Touch t;
  t.fingerId = finger;
  t.position = cam->WorldToScreenPoint(Vector3(world)).xy();
  t.phase = phase;
  return t;
}

// Touches last for one step and are then cleared, so a finger that stays down must be sent again
// in the next frame.
void BoardTest::Frame(std::vector<engine::Touch> touches) {
  app.input().touches = std::move(touches);
  app.Step(kDt);
  app.input().touches.clear();
}

void BoardTest::NoTouch(int frames) {
  for (int i = 0; i < frames; ++i) Frame({});
}

// Rounds the number of moves up so that no move is longer than step: a length of 1 with a step of
// 0.3 makes 4 moves of 0.25. The starting point is not sent again, and a zero length still sends
// one move.
void BoardTest::MoveTo(Vector2 from, Vector2 to, float step) {
  const float length = Vector2::Distance(from, to);
  const int steps = std::max(1, int(std::ceil(length / step)));
  for (int i = 1; i <= steps; ++i) Moved(Vector2::Lerp(from, to, float(i) / float(steps)));
  lastTouch = to;
}

// With lift false the finger stays down at the end, so a test can go on with MoveTo or TraceEdge.
// The three extra moves hold it still on the last point before any lift.
void BoardTest::Stroke(const std::vector<Vector2>& route, bool lift) {
  ASSERT_FALSE(route.empty());
  Began(route.front());
  lastTouch = route.front();
  for (size_t i = 1; i < route.size(); ++i) MoveTo(route[i - 1], route[i]);
  for (int i = 0; i < 3; ++i) Moved(route.back());
  if (lift) Ended(route.back());
}

// Continues a stroke that is already down; it sends neither a beginning nor an end. The positions
// are copied before the first move, so changes the game makes to the path on the way do not alter
// the route.
void BoardTest::TraceEdge(int index) {
  const LinePath& path = level->paths[size_t(index)];
  std::vector<Vector2> pts;
  for (const auto& p : path.points) pts.push_back(p->position().xy());
  // Walk it from the corner the stroke stands on, whichever way its points stand now.
  const Vector2 start = level->setCorner->transform()->position().xy();
  // The end nearer to the current corner becomes the start. With the corner at the last point, the
  // list is reversed and the finger sets off from there.
  if (Vector2::Distance(pts.back(), start) < Vector2::Distance(pts.front(), start))
    std::reverse(pts.begin(), pts.end());
  for (size_t i = 1; i < pts.size(); ++i) MoveTo(pts[i - 1], pts[i]);
  for (int i = 0; i < 3; ++i) Moved(pts.back());
}

std::vector<Vector3> BoardTest::DrawnLine(int edge) const { return level->paths[size_t(edge)].lineDraw->positions(); }

bool BoardTest::DrawnLineShown(int edge) const {
  return level->paths[size_t(edge)].lineDraw->gameObject()->activeSelf();
}

Vector2 BoardTest::PointPosition(int edge, int k) const {
  return level->paths[size_t(edge)].points[size_t(k)]->position().xy();
}

Vector2 BoardTest::CornerPosition(int corner) const {
  return level->corners[size_t(corner)]->transform()->position().xy();
}

// Gives -1 for a corner that is not in the level.
int BoardTest::CornerIndex(const engine::Ref<OneLineCorner>& corner) const {
  for (size_t i = 0; i < level->corners.size(); ++i)
    if (level->corners[i] == corner) return int(i);
  return -1;
}

std::vector<int64_t> BoardTest::Vibrations() const { return sdk::Vibrator::GetSystemService().durations(); }

// Closes the log before reading it, then takes it line by line as JSON. Lines that do not parse
// are skipped, and the names of progression events with the wanted status come back in the order
// they were logged.
std::vector<std::string> BoardTest::LevelEvents(const std::string& status) const {
  sdk::EventLog::Close();
  std::ifstream in(dataDir / sdk::EventLog::kFileName);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    auto j = engine::Json::parse(line, nullptr, false);
    if (j.is_discarded() || j.value("sdk", "") != "game_analytics" || j.value("event", "") != "progression") continue;
    if (j["params"].value("status", "") == status) names.push_back(j["params"].value("progression01", ""));
  }
  return names;
}

// Needs both conditions: the source playing another clip, or holding the fail clip without playing
// it, gives false.
bool BoardTest::FailClipPlaying() const { return soundSource->isPlaying() && soundSource->clip == failClip; }

}  // namespace boardtest
