# Sourced by the Windows tests that start rsa.exe: shows_main_window, on the tests' X display
# (RSA_WINE_DISPLAY_FILE), which the tests that show windows take in turn (CTest's resource
# lock "display").
display=:$(head -n 1 "${RSA_WINE_DISPLAY_FILE:?RSA_WINE_DISPLAY_FILE names the display file}")

# main_window: the line of the display's window titled "RSA", or nothing.
main_window() {
  local tree
  tree=$(DISPLAY=$display xwininfo -root -tree 2>/dev/null || true)
  grep -m 1 -E '"RSA": \(' <<<"$tree" || true
}

# shows_main_window LOG PROGRAM: starts the program on the display and waits for its window
# titled "RSA"; prints the window's line, or the program's output and a failure, and returns
# false. The window of an earlier start must be gone first, or it would be taken for this one's.
# Wine is started afresh: a desktop that an earlier program started without a display would leave
# this one without windows.
shows_main_window() {
  local log=$1 exe=$2 window=
  stop_wine
  for _ in $(seq 1 60); do
    [ -z "$(main_window)" ] && break
    sleep 0.5
  done
  if [ -n "$(main_window)" ]; then
    echo "FAILED: a window titled \"RSA\" is still shown before $exe starts"
    return 1
  fi
  (DISPLAY=$display timeout 300 wine "$exe" >"$log" 2>&1 </dev/null &)
  for _ in $(seq 1 240); do
    window=$(main_window)
    [ -n "$window" ] && break
    sleep 0.5
  done
  stop_wine
  if [ -n "$window" ]; then
    echo "main window: $(echo "$window" | sed 's/^ *//')"
  else
    cat "$log"
    echo "FAILED: $exe showed no window titled \"RSA\""
    return 1
  fi
}
