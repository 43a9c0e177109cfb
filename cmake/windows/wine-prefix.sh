# Sourced by the Windows tests' scripts: Wine prefixes, and paths as Windows programs see them.

# take_wine_prefix: exports as WINEPREFIX the Wine prefix this test has to itself while it runs,
# booted, with Wine's own messages and its .NET and HTML installers turned off. CTest gives each
# test one slot of the resource "wine" (ctest --resource-spec-file, as scripts/test-windows runs
# it): a test takes the slot's prefix, which no other test uses meanwhile, so that stopping Wine
# after a program stops nothing of another test's. Without slots the tests share one prefix and
# take it in turn. RSA_WINE_PREFIXES names the folder of the prefixes.
take_wine_prefix() {
  local folder=${RSA_WINE_PREFIXES:?RSA_WINE_PREFIXES names the folder of the Wine prefixes}
  local slot=shared
  if [[ ${CTEST_RESOURCE_GROUP_0_WINE:-} =~ ^id:([^,]+), ]]; then
    slot=${BASH_REMATCH[1]}
  fi
  mkdir -p "$folder"
  export WINEPREFIX=$folder/prefix-$slot WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  exec {wine_prefix_lock}>"$WINEPREFIX.lock"
  flock "$wine_prefix_lock"
  [ -f "$WINEPREFIX/system.reg" ] || new_wine_prefix "$folder/template"
}

# new_wine_prefix TEMPLATE: makes WINEPREFIX a copy of TEMPLATE, a prefix booted once for all of
# them, whose folders of Wine's DLLs (1.2 GB of its 1.3) are hard links: no test writes there.
# Everything else is copied, the registry files above all, which Wine writes in place.
new_wine_prefix() {
  local template=$1
  (
    flock 8
    if [ ! -f "$template/system.reg" ]; then
      rm -rf "$template"
      WINEPREFIX=$template wineboot -u >/dev/null 2>&1 || true
      WINEPREFIX=$template wineserver -w || true
    fi
  ) 8>"$template.lock"
  local dlls=(drive_c/windows/system32 drive_c/windows/syswow64)
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  (cd "$template" && tar "${dlls[@]/#/--exclude=./}" -cf - .) | (cd "$WINEPREFIX" && tar -xf -)
  for folder in "${dlls[@]}"; do cp -al "$template/$folder" "$WINEPREFIX/$folder"; done
}

stop_wine() { wineserver -k >/dev/null 2>&1 || true; }

# windows_path PATH: PATH as a Windows program sees it, on drive Z:, which is the root.
windows_path() {
  local path
  path=$(realpath -m "$1")
  echo "Z:${path//\//\\}"
}
