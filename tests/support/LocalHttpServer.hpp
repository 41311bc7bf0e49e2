#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

// A small HTTP/1.1 server on 127.0.0.1 for the tests, on a port of its own. Every request gets the
// reply set last. With Security::SelfSignedTls it speaks TLS with a certificate made up at start and
// signed by nobody, which a verifying client must refuse.
class LocalHttpServer {
 public:
  enum class Security { Plain, SelfSignedTls };
  struct Reply {
    int status = 200;
    std::string body;
    bool stall = false;  // read the request, then never answer (until the server stops)
  };

  explicit LocalHttpServer(Security security = Security::Plain);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  void Serve(Reply reply);
  int port() const { return port_; }
  // http://127.0.0.1:<port><path>, or https:// with TLS.
  std::string Url(const std::string& path = "/config.json") const;
  // Requests read so far, and the last request line ("GET /config.json HTTP/1.1").
  int requests() const { return requests_.load(); }
  std::string lastRequestLine() const;
  // TLS handshakes that did not complete.
  int failedHandshakes() const { return failedHandshakes_.load(); }

  // A port on 127.0.0.1 on which nothing listens (it was free a moment ago).
  static int ClosedPort();

 private:
  struct Tls;
  void Loop();
  void Handle(int client);

  Security security_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<int> requests_{0};
  std::atomic<int> failedHandshakes_{0};
  mutable std::mutex mutex_;
  Reply reply_;
  std::string lastRequest_;
  std::unique_ptr<Tls> tls_;
  std::thread thread_;
};

}  // namespace testsupport
