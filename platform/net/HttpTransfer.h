#pragma once
// One GET in flight, advanced by its owner on the main thread. Destroying
// the transfer abandons the request and closes its connection.
//
//   auto t = client.Start(request);
//   while (!t->Poll()) { ... do a frame ... }
//   use(t->reply());

#include "net/HttpReply.h"

namespace net {

class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;

  // Moves the exchange on without blocking; true once it has finished
  // (successfully or not), and from then on.
  virtual bool Poll() = 0;
  // Blocks for at most maxWaitMs waiting for network activity, moves the
  // exchange on, and tells whether it has finished.
  virtual bool Wait(int maxWaitMs) = 0;
  // The outcome; meaningful once Poll or Wait returned true.
  virtual const HttpReply& reply() const = 0;
};

}  // namespace net
