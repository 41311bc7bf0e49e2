#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace sdk {

// Stand-in for the store's in-app review API. Requests and launches finish on the main thread, from
// the engine's frame loop, never inside the call that started them. On the desktop the launched flow is
// a dialog (ReviewDialog) that the player closes; the launch finishes when it is closed.

enum class ReviewErrorCode { NoError, ErrorUnknown, StoreNotFound, ReviewInfoInvalid };

// What a successful request hands back; a launch needs it.
struct ReviewInfo {
  uint64_t token = 0;
};

template <class T>
class ReviewOperation {
 public:
  bool IsDone() const { return done_; }
  ReviewErrorCode Error() const { return error_; }
  // The result, once done without an error.
  const std::optional<T>& GetResult() const { return result_; }

  void Finish(ReviewErrorCode error, std::optional<T> result) {
    error_ = error;
    result_ = std::move(result);
    done_ = true;
  }

 private:
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  std::optional<T> result_;
};

struct ReviewLaunched {};

class ReviewManager {
 public:
  ReviewManager() = default;

  std::shared_ptr<ReviewOperation<ReviewInfo>> RequestReviewFlow();
  std::shared_ptr<ReviewOperation<ReviewLaunched>> LaunchReviewFlow(const ReviewInfo& info);

  // Test hook: while set, every request finishes with ErrorUnknown.
  static void SetFailRequests(bool fail);
  static bool failRequests();
};

// The desktop's review dialog: the scene shows it while open; its close control calls Close().
class ReviewDialog {
 public:
  ReviewDialog() = delete;
  static bool isOpen();
  static int timesShown();
  static void Close();
};

// Runs fn in the next frame of the running app (the review stand-ins' completion path).
void RunNextFrame(std::function<void()> fn);

}  // namespace sdk
