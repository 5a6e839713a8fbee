#!/usr/bin/env bash
# Installs every Debian package that korvane builds, runs or tests with.
# Idempotent (see apt-install.sh).
set -euo pipefail

packages=(
  # toolchain and test tools
  build-essential cmake pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev hyperfine
  # the source form that CI checks, and the manual page's
  clang-format groff-base
  # local HTTPS test server and its certificate
  python3 openssl
  # libraries
  libre2-dev libutf8proc-dev libcli11-dev libfmt-dev nlohmann-json3-dev
  libcurl4-openssl-dev libssl-dev libkainjow-mustache-dev libmagic-dev
  # document extraction
  libpoppler-cpp-dev libpoppler-private-dev poppler-utils pandoc
  libtesseract-dev libleptonica-dev libtiff-dev
  tesseract-ocr tesseract-ocr-deu tesseract-ocr-eng tesseract-ocr-fra
  # PDF report (Symbola draws emoji quoted from documents; pypdf joins the
  # parts of a long report that WeasyPrint laid out at once)
  weasyprint fonts-symbola python3-pypdf
  # sample documents (tools/make-samples.sh): the face of their text layer
  fonts-dejavu-core
  # German word lists for the umlaut word sets, and English ones that tell
  # the names and loan words among them (tools/gen_umlaut_words.py)
  wngerman wswiss wamerican-large wbritish-large
  # human German for tools/german_false_positives.sh
  manpages-de
)

exec bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
