#!/bin/sh
# Runs one sanitized test program (the sanitizer build's tests all go
# through here). LeakSanitizer's own thread tracer now and then crashes at
# a program's exit, while the driver's threads are going ("LeakSanitizer has
# encountered a fatal error"): that is no finding about the program, so the
# test is run once more, and its second result stands. Any other failure,
# a leak report included, stands at once.
out=$(mktemp) || exit 1
"$@" >"$out" 2>&1
status=$?
if [ "$status" -ne 0 ] && grep -q "LeakSanitizer has encountered a fatal error" "$out" &&
   ! grep -q "ERROR: LeakSanitizer: detected memory leaks" "$out"; then
  cat "$out"
  echo "sanitized-test: the leak checker itself crashed at exit; running the test once more"
  "$@"
  status=$?
else
  cat "$out"
fi
rm -f "$out"
exit "$status"
