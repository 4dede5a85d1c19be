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
  virtual ~HttpTransfer();
  HttpTransfer(const HttpTransfer&) = delete;
  HttpTransfer& operator=(const HttpTransfer&) = delete;

  // Transfers of this process that have started and have neither finished
  // nor been destroyed: while there is one, a reply is on its way in real
  // time (the scenario driver then lets real time pass between frames).
  static int InFlight();

  // Moves the exchange on without blocking; true once it has finished
  // (successfully or not), and from then on.
  virtual bool Poll() = 0;
  // Blocks for at most maxWaitMs waiting for network activity, moves the
  // exchange on, and tells whether it has finished.
  virtual bool Wait(int maxWaitMs) = 0;
  // The outcome; meaningful once Poll or Wait returned true.
  virtual const HttpReply& reply() const = 0;

 protected:
  HttpTransfer();  // counts the transfer as in flight
  // The implementation calls this when the transfer has finished; later
  // calls do nothing.
  void MarkFinished();

 private:
  bool inFlight_ = true;
};

}  // namespace net
