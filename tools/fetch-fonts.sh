#!/usr/bin/env bash
# How Resources/Fonts was filled. The committed files are the source; the build
# and CI never run this. Needs npm and Debian's fonts-dotgothic16 (tools/setup.sh --tests).
#   DotGothic16-Regular.ttf   Debian's fonts-dotgothic16
#   InterTight-Regular.ttf    npm @expo-google-fonts/inter-tight 0.4.2, 400Regular
#   InterTight-Bold.ttf       npm @expo-google-fonts/inter-tight 0.4.2, 700Bold
# All three are under the SIL Open Font License 1.1, written to OFL.txt beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
fonts=Resources/Fonts
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The version the committed files came from: a newer one may change them.
(cd "$work" && npm pack --silent @expo-google-fonts/inter-tight@0.4.2 >/dev/null && tar xzf ./*.tgz)
cp "$work/package/400Regular/InterTight_400Regular.ttf" "$fonts/InterTight-Regular.ttf"
cp "$work/package/700Bold/InterTight_700Bold.ttf" "$fonts/InterTight-Bold.ttf"
cp /usr/share/fonts/truetype/dotgothic16/DotGothic16-Regular.ttf "$fonts/DotGothic16-Regular.ttf"

# The package's licence text, with both projects' copyright lines above it.
{
  echo "DotGothic16-Regular.ttf:"
  echo "Copyright 2020 The DotGothic16 Project Authors (https://github.com/fontworks-fonts/DotGothic16/)"
  echo
  echo "InterTight-Regular.ttf, InterTight-Bold.ttf:"
  cat "$work/package/LICENSE_FONT"
} >"$fonts/OFL.txt"

# The files must carry exactly the face names the theme asks for.
for face in DotGothic16-Regular InterTight-Regular InterTight-Bold; do
  name=$(fc-scan --format '%{postscriptname}' "$fonts/$face.ttf")
  [ "$name" = "$face" ] || { echo "$fonts/$face.ttf names itself $name" >&2; exit 1; }
done
