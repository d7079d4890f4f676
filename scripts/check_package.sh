#!/usr/bin/env bash
# Builds the Debian package and checks it as CI does: its file list, its Depends, lintian,
# and the installed program answering --version from a scratch root.
set -euo pipefail
cd "$(dirname "$0")/.."
./apurador.sh --deb
deb=$(ls build-release/apurador_*_amd64.deb)

contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/apurador ./usr/bin/credenciador ./usr/bin/zephano-criabase \
  ./usr/share/man/man1/apurador.1.gz ./usr/share/man/man1/credenciador.1.gz \
  ./usr/share/man/man1/zephano-criabase.1.gz ./usr/lib/apurador/apurador \
  ./usr/lib/apurador/credenciador ./usr/lib/apurador/zephano_criabase \
  ./usr/share/apurador/imagens/splash.bmp ./usr/share/applications/apurador.desktop \
  ./usr/share/applications/credenciador.desktop \
  ./usr/share/icons/hicolor/scalable/apps/apurador.svg \
  ./usr/share/icons/hicolor/48x48/apps/apurador.png \
  ./usr/share/icons/hicolor/256x256/apps/apurador.png ./usr/share/doc/apurador/copyright \
  ./usr/share/apurador/guia/index.md; do
  if ! grep -q " $path\( \|$\)" <<< "$contents"; then
    echo "falta no pacote: $path" >&2
    exit 1
  fi
done

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in firebird3.0-server-core libfbclient2 libqt6widgets6 libqt6sql6-ibase libzip4 libcurl4; do
  if ! grep -q "\b$package\b" <<< "$depends"; then
    echo "falta em Depends: $package" >&2
    exit 1
  fi
done

# Every command has its manual page.
lintian_report=$(lintian --fail-on error --allow-root "$deb") || {
  echo "$lintian_report"
  exit 1
}
echo "$lintian_report"
if grep -q "no-manual-page" <<< "$lintian_report"; then
  echo "comando sem página de manual" >&2
  exit 1
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
dpkg -x "$deb" "$scratch/root"
version=$(HOME="$scratch/home" XDG_DATA_HOME= "$scratch/root/usr/bin/apurador" --version)
echo "$version"
grep -q "^Apurador $(dpkg-deb -f "$deb" Version)\$" <<< "$version"
grep -q "$scratch/home/.local/share/Apurador (pasta do usuário)" <<< "$version"
usage=$("$scratch/root/usr/bin/zephano-criabase" 2>&1 || true)
grep -q "^uso: zephano-criabase " <<< "$usage"
echo "pacote conferido: $deb"
