#!/usr/bin/env bash
# Installs what is missing, builds a release, lays out the program folder dist/ and starts
# Apurador from it on the embedded database (no server needed).
#   ./apurador.sh             build, lay out and start
#   ./apurador.sh --no-start  stop after the lay-out
#   ./apurador.sh --deb       build the Debian package build-release/apurador_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

if [ "${1:-}" = "--deb" ]; then
  ./scripts/deps.sh --deb
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DAPURADOR_PACKAGING=ON
  cmake --build build-release -j"$(nproc)" --target apurador credenciador zephano_criabase package_files
  (cd build-release && cpack -G DEB)
  ls "$root"/build-release/apurador_*_amd64.deb
  exit 0
fi

./scripts/deps.sh

cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
cmake --build build-release -j"$(nproc)" --target apurador credenciador zephano_criabase

dist="$root/dist"
mkdir -p "$dist/dados" "$dist/imagens" "$dist/Audios" "$dist/firebird"
install -m 755 build-release/src/apurador build-release/src/dbsetup/credenciador \
  build-release/src/zephano_criabase "$dist/"
for folder in imagens Audios; do
  if [ -d "assets/$folder" ]; then
    cp -r "assets/$folder/." "$dist/$folder/"
  fi
done
# The user's guide, opened with F1.
rm -rf "$dist/guia"
cp -r docs/guia "$dist/guia"

# A fresh lay-out starts as a first start: the program writes its configuration then.
if [ ! -f "$dist/ZEPHANO.VER" ]; then
  printf '20100900' > "$dist/ZEPHANO.VER"
fi
if [ ! -f "$dist/dados/zephano.fdb" ]; then
  FIREBIRD_LOCK="$dist/firebird" "$dist/zephano_criabase" "$dist/dados/zephano.fdb"
else
  # A database in use by a running Apurador is upgraded on a later run.
  FIREBIRD_LOCK="$dist/firebird" "$dist/zephano_criabase" --atualiza "$dist/dados/zephano.fdb" ||
    echo "Base de dados não atualizada agora."
fi

if [ "${1:-}" = "--no-start" ]; then
  echo "Apurador pronto em $dist"
  exit 0
fi
cd "$dist"
exec ./apurador
