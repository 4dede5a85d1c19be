#!/bin/sh
# Runs one sanitized test program (the sanitizer build's tests all go
# through here). LeakSanitizer's own thread tracer now and then crashes at
# a program's exit while the GL driver's threads are going ("LeakSanitizer
# has encountered a fatal error"): that is no finding about the program.
# Which programs it hits depends on the driver's threads (how many cores,
# threaded dispatch or not), so the test is run once more with the driver's
# threaded dispatch off, and that result stands. Any other failure, a leak
# report included, stands at once.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
   ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out"; then
  cat "$out"
  echo "sanitized-test: the leak checker itself crashed at exit; running the test once more, mesa_glthread=false"
  mesa_glthread=false "$@"
  status=$?
else
  cat "$out"
fi
rm -f "$out"
exit "$status"
