/*
 * Runs a blocking server on one background thread: Loop accepts clients one at a time, and Handle
 * reads a request head, notes its first line and sends the current reply. The mutex guards that
 * reply and the noted line, which tests use from their own thread; the counters and the stop flag
 * are atomic. Waits for clients and for plain requests are short polls, so the destructor's stop
 * flag is soon seen and the join can return.
 */
#include "support/LocalHttpServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <stdexcept>

namespace testsupport {
namespace {

// Binds to port 0, which lets the system pick a free port, and reads the choice back with
// getsockname. The socket is not listening yet, and the caller has to close it.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

// A poll error counts as not readable. A hang-up counts as readable, and the read that follows
// then reports the end.
bool Readable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 404:
      return "Not Found";
    case 500:
      return "Internal Server Error";
    default:
      return "Status";
  }
}

}  // namespace

// A throw-away key and a self-signed certificate for 127.0.0.1, made when the server starts.
struct LocalHttpServer::Tls {
  SSL_CTX* ctx = nullptr;
  Tls() {
    ctx = SSL_CTX_new(TLS_server_method());
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    // Issuer and subject are the same name and the key signs its own certificate, which makes it
    // self-signed.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
    SSL_CTX_use_certificate(ctx, cert);
    SSL_CTX_use_PrivateKey(ctx, key);
    // The context holds its own references to both, so the local ones can be released here.
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  ~Tls() { SSL_CTX_free(ctx); }
};

LocalHttpServer::LocalHttpServer(Security security) : security_(security) {
  listener_ = Listen(port_);
  ::listen(listener_, 8);
  // Must come before the thread starts, because Handle reads tls_ without a lock.
  if (security_ == Security::SelfSignedTls) tls_ = std::make_unique<Tls>();
  thread_ = std::thread([this] { Loop(); });
}

LocalHttpServer::~LocalHttpServer() {
  stop_ = true;
  // Join before closing the listener, as Loop may still be polling it.
  if (thread_.joinable()) thread_.join();
  ::close(listener_);
}

void LocalHttpServer::Serve(Reply reply) {
  std::lock_guard lock(mutex_);
  reply_ = std::move(reply);
}

std::string LocalHttpServer::Url(const std::string& path) const {
  return std::string(security_ == Security::Plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::string LocalHttpServer::lastRequestLine() const {
  std::lock_guard lock(mutex_);
  return lastRequest_;
}

// The port is bound but never listened on, then released, so a connection is refused unless
// something else takes the port meanwhile.
int LocalHttpServer::ClosedPort() {
  int port = 0;
  int fd = Listen(port);
  ::close(fd);
  return port;
}

void LocalHttpServer::Loop() {
  while (!stop_) {
    if (!Readable(listener_, 20)) continue;
    int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    Handle(client);
    ::close(client);
  }
}

void LocalHttpServer::Handle(int client) {
  SSL* ssl = nullptr;
  if (tls_) {
    ssl = SSL_new(tls_->ctx);
    SSL_set_fd(ssl, client);
    if (SSL_accept(ssl) != 1) {
      // A failed handshake counts here and not in requests_. The thread's OpenSSL error queue is
      // emptied so that old errors do not confuse the next connection.
      ++failedHandshakes_;
      SSL_free(ssl);
      ERR_clear_error();
      return;
    }
  }
  auto read = [&](char* buf, int n) { return ssl ? SSL_read(ssl, buf, n) : int(::read(client, buf, size_t(n))); };
  // A send may take only part of the text, so the loop goes on from what was done. MSG_NOSIGNAL
  // turns a client that has left into an error return instead of a signal that ends the test
  // process.
  auto write = [&](const std::string& s) {
    size_t done = 0;
    while (done < s.size()) {
      int n = ssl ? SSL_write(ssl, s.data() + done, int(s.size() - done))
                  : int(::send(client, s.data() + done, s.size() - done, MSG_NOSIGNAL));
      if (n <= 0) return;
      done += size_t(n);
    }
  };
  std::string request;
  char buf[4096];
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline && !stop_) {
    // TLS skips the poll because OpenSSL may already hold decrypted bytes while the socket itself
    // shows nothing to read.
    if (!ssl && !Readable(client, 20)) continue;
    int n = read(buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, size_t(n));
    // A request line starts with a method name; anything else (a TLS hello) is answered at once.
    if (!std::isupper(static_cast<unsigned char>(request[0]))) break;
  }
  Reply reply;
  {
    std::lock_guard lock(mutex_);
    lastRequest_ = request.substr(0, request.find("\r\n"));
    // Copied under the lock, so Serve may change the reply while this one is being sent.
    reply = reply_;
  }
  // Raised after the request line is stored, so a test that sees the new count also finds the
  // line.
  ++requests_;
  // Stalling holds the only server thread, so other clients wait too.
  if (reply.stall) {
    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } else {
    write("HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) +
          "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
          std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body);
  }
  if (ssl) {
    SSL_shutdown(ssl);
    SSL_free(ssl);
  }
}

}  // namespace testsupport
