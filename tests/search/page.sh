#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The report's page in Debian's chromium, headless: served on 127.0.0.1, it
# loads without a console error, every picture in it decodes (a checking
# page of the same origin counts the images that have loaded), and a
# screenshot is kept for a person to look at (BRINDLEX_KEEP_SHOT=FILE).
# Skipped, and saying why, where chromium or python3 cannot be had.
source "$(dirname "$0")/search.bash" "$1" "$2"
skip() { echo "SKIP: $*"; exit 77; }
command -v chromium >/dev/null || skip "no chromium (apt-get install chromium)"
command -v python3 >/dev/null || skip "no python3 to serve the page"
"$bin" --search "$examples/glider-block.search" --out report 2>/dev/null || fail "the search failed"
cat >report/check.html <<'HTML'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>check</title></head><body>
<iframe id="page" src="index.html" width="1200" height="800"></iframe>
<pre id="result">pending</pre>
<script>
window.addEventListener("load", () => {
  const d = document.getElementById("page").contentDocument;
  const images = [...d.images];
  const broken = images.filter((i) => !i.complete || i.naturalWidth === 0);
  document.getElementById("result").textContent =
    "images " + images.length + " broken " + broken.length +
    " charts " + d.querySelectorAll("svg polyline").length +
    " outcomes " + d.querySelectorAll(".outcome").length;
});
</script></body></html>
HTML
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 -d report >server.log 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
for _ in $(seq 200); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.05
done
browse() {
  timeout 120 chromium --headless --no-sandbox --disable-gpu --no-first-run --disable-extensions \
    --user-data-dir="$dir/profile" --enable-logging=stderr --v=0 --virtual-time-budget=10000 "$@"
}
browse --dump-dom "http://127.0.0.1:$port/check.html" >dom.html 2>chromium.log || fail "chromium: $(tail -3 chromium.log)"
result=$(sed -n 's/.*<pre id="result">\([^<]*\)<\/pre>.*/\1/p' dom.html)
outcomes=$(($(wc -l <report/outcomes.csv) - 1))
echo "page: $result (outcomes.csv: $outcomes)"
[ "$result" = "images $((2 * outcomes)) broken 0 charts $outcomes outcomes $outcomes" ] || fail "the page: $result"
browse --screenshot="$dir/shot.png" --window-size=1280,1600 "http://127.0.0.1:$port/index.html" \
  >/dev/null 2>shot.log || fail "no screenshot: $(tail -3 shot.log)"
if grep -E "CONSOLE|Failed to load|Uncaught" chromium.log shot.log | grep -v check.html; then
  fail "the page wrote to the console"
fi
[ -s shot.png ] || fail "no screenshot written"
if [ -n "${BRINDLEX_KEEP_SHOT:-}" ]; then cp shot.png "$BRINDLEX_KEEP_SHOT"; fi
echo "search page passed"
