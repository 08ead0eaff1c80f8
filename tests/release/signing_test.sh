#!/usr/bin/env bash
# signing_test.sh [unsigned dist dir]: the release's signing step,
# with throwaway keys made here (openssl: a certificate authority, a
# code-signing certificate in a password-protected .p12, a time-stamp
# authority answering on 127.0.0.1; gpg: an OpenPGP key in a temporary
# GNUPGHOME). It signs a copy of an unsigned release with
# `scripts/release.sh --sign` and runs tests/release/check.sh on the signed
# bytes with the unsigned release beside it: every signature and time stamp
# verifies (programs, libraries, installers), altered files fail, and without
# its signatures each file is the unsigned release's. Also: the password is on no command line and in no
# output, and a wrong password stops the release with osslsigncode's message.
# Signing wants a time stamp: without a time-stamp server, or with one and
# QUILL_SIGN_WITHOUT_TIMESTAMP=1 too, the release stops with a message before
# it changes anything; with QUILL_SIGN_WITHOUT_TIMESTAMP=1 alone it signs,
# asking osslsigncode for no time stamp, and the signatures verify and
# carry none. No run leaves a temporary folder behind.
# The Wine servers should be up (scripts/wine-server.sh start win32|win64).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
root=$PWD
unsigned=$(cd "${1:-dist}" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/quill-signing.XXXXXX")
export GNUPGHOME=$work/gnupg
server=
# shellcheck disable=SC2317 # run by the trap
cleanup() {
    if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
    gpgconf --kill gpg-agent 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# shellcheck source=tests/support/checks.sh
source "$root/tests/support/checks.sh"

# quietly <command>...: its chatter shown only when it fails.
quietly() { "$@" >"$work/quiet.log" 2>&1 || { cat "$work/quiet.log" >&2; return 1; }; }

keys=$work/keys
mkdir -p "$keys" "$GNUPGHOME" "$work/tmp" "$work/bin"
chmod 700 "$GNUPGHOME"
password=$(openssl rand -hex 16)
printf '%s\n' "$password" >"$keys/password"

quietly openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=quill throwaway CA" \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign \
    -keyout "$keys/ca.key" -out "$keys/ca.pem"
# issue <name> <serial> <extended key usage>: a key and a certificate from the CA.
issue() {
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=%s\n' "$3" \
        >"$keys/$1.ext"
    quietly openssl req -new -newkey rsa:2048 -nodes -subj "/CN=quill throwaway $1" \
        -keyout "$keys/$1.key" -out "$keys/$1.csr"
    quietly openssl x509 -req -in "$keys/$1.csr" -CA "$keys/ca.pem" -CAkey "$keys/ca.key" \
        -set_serial "$2" -days 2 -extfile "$keys/$1.ext" -out "$keys/$1.pem"
}
issue signer 2 codeSigning
issue tsa 3 critical,timeStamping
openssl pkcs12 -export -inkey "$keys/signer.key" -in "$keys/signer.pem" -certfile "$keys/ca.pem" \
    -passout "file:$keys/password" -out "$keys/signer.p12"

echo 01 >"$keys/tsa.serial"
printf '%s\n' '[tsa]' 'default_tsa = throwaway' '[throwaway]' "serial = $keys/tsa.serial" \
    "signer_cert = $keys/tsa.pem" "signer_key = $keys/tsa.key" 'signer_digest = sha256' \
    'default_policy = 1.2.3.4.1' 'digests = sha256' 'ess_cert_id_alg = sha256' \
    >"$keys/tsa.cnf"
python3 tests/release/timestamp_server.py "$keys/tsa.cnf" >"$work/port" 2>"$work/tsa.log" &
server=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { cat "$work/tsa.log" >&2; echo "FAILED: no time-stamp server" >&2; exit 1; }
port=$(cat "$work/port")

quietly gpg --batch --passphrase '' --quick-gen-key 'quill throwaway <throwaway@quill.invalid>' ed25519 sign 1d
# gpg's notes on the new trust database go to the log.
gpg_key=$(gpg --batch --with-colons --list-secret-keys 2>"$work/quiet.log" | awk -F: '$1 == "fpr" { print $10; exit }')

# osslsigncode as the release runs it, its command lines written down.
real_osslsigncode=$(command -v osslsigncode)
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s"\nexec "%s" "$@"\n' "$work/command-lines" "$real_osslsigncode" \
    >"$work/bin/osslsigncode"
chmod +x "$work/bin/osslsigncode"

export QUILL_SIGN_PKCS12=$keys/signer.p12 QUILL_SIGN_PASSWORD_FILE=$keys/password
export QUILL_SIGN_TIMESTAMP_URL=http://127.0.0.1:$port QUILL_GPG_KEY=$gpg_key

# A wrong password: osslsigncode's own error stops the release.
cp -a "$unsigned" "$work/wrong"
printf 'not the password\n' >"$keys/wrong"
if QUILL_SIGN_PASSWORD_FILE=$keys/wrong TMPDIR=$work/tmp \
    bash scripts/release.sh --sign "$work/wrong" >"$work/wrong.log" 2>&1; then
    fail "release.sh --sign succeeded with a wrong password"
elif grep -q 'PKCS#12' "$work/wrong.log"; then
    ok "a wrong password stops the release with osslsigncode's message"
else
    sed 's/^/  /' "$work/wrong.log" >&2
    fail "a wrong password stops the release without osslsigncode's message"
fi
[ -z "$(ls -A "$work/tmp")" ] || fail "the failed release left $(ls "$work/tmp") in its TMPDIR"

# time_stamped <file>: whether its Authenticode signature holds an RFC 3161
# time stamp (the unsigned attribute 1.3.6.1.4.1.311.3.3.1), read from the
# signature itself: osslsigncode's words for its absence change with its
# version.
time_stamped() {
    rm -f "$work/signature.der"
    osslsigncode extract-signature -in "$1" -out "$work/signature.der" >/dev/null
    # Into a file first: grep -q would stop reading at the first match, and
    # the writer's broken pipe would fail the pipeline.
    openssl asn1parse -inform DER -in "$work/signature.der" >"$work/signature.txt"
    grep -q ':1\.3\.6\.1\.4\.1\.311\.3\.3\.1 *$' "$work/signature.txt"
}
# installers_signed <release> <yes|no> <what>: each installer's signature
# verifies, time-stamped or not as said.
installers_signed() {
    local file bad=0 stamped
    for file in "$1"/*.msi; do
        if ! osslsigncode verify -CAfile "$keys/ca.pem" -TSA-CAfile "$keys/ca.pem" -in "$file" \
            >"$work/verify.log" 2>&1; then
            sed 's/^/  /' "$work/verify.log" >&2
            fail "$3: ${file##*/}'s signature does not verify"
            bad=1
            continue
        fi
        stamped=no
        ! time_stamped "$file" || stamped=yes
        [ $stamped = "$2" ] || { fail "$3: ${file##*/}: time-stamped: $stamped"; bad=1; }
    done
    [ $bad = 1 ] || ok "$3: each installer's signature verifies; time-stamped: $2"
}

# Settings that ask for a time stamp and for none, or for neither: each stops
# the release with its message. Rows: what, settings, the message's words.
refusals=("no time-stamp server|QUILL_SIGN_TIMESTAMP_URL=|signing needs a time stamp: set QUILL_SIGN_TIMESTAMP_URL"
    "a server and QUILL_SIGN_WITHOUT_TIMESTAMP=1|QUILL_SIGN_WITHOUT_TIMESTAMP=1|are both set: give one of them"
    "QUILL_SIGN_WITHOUT_TIMESTAMP=yes|QUILL_SIGN_TIMESTAMP_URL= QUILL_SIGN_WITHOUT_TIMESTAMP=yes|'yes' is not 1")
cp -a "$unsigned" "$work/refused"
for refusal in "${refusals[@]}"; do
    IFS='|' read -r what settings words <<<"$refusal"
    # shellcheck disable=SC2086 # the settings are words for env
    if env $settings TMPDIR="$work/tmp" bash scripts/release.sh --sign "$work/refused" >"$work/refused.log" 2>&1; then
        fail "release.sh --sign signed with $what"
    elif grep -q -F "$words" "$work/refused.log"; then
        ok "$what: the release stops with its message ($(cat "$work/refused.log"))"
    else
        sed 's/^/  /' "$work/refused.log" >&2
        fail "$what: the release stops without saying '$words'"
    fi
done
if diff -r "$unsigned" "$work/refused" >/dev/null && [ -z "$(ls -A "$work/tmp")" ]; then
    ok "the refused releases changed nothing and left no temporary folder"
else
    fail "a refused release changed $work/refused or left $(ls "$work/tmp") in its TMPDIR"
fi

# Asked for no time stamp: signed without one.
untimed=$work/untimed
cp -a "$unsigned" "$untimed"
if PATH=$work/bin:$PATH TMPDIR=$work/tmp QUILL_SIGN_TIMESTAMP_URL='' QUILL_SIGN_WITHOUT_TIMESTAMP=1 \
    bash scripts/release.sh --sign "$untimed" >"$work/untimed.log" 2>&1; then
    ok "release.sh --sign with QUILL_SIGN_WITHOUT_TIMESTAMP=1"
else
    sed 's/^/  /' "$work/untimed.log" >&2
    fail "release.sh --sign with QUILL_SIGN_WITHOUT_TIMESTAMP=1"
fi
mv "$work/command-lines" "$work/untimed-command-lines"
sign_lines=$(grep -c '^sign ' "$work/untimed-command-lines" || true)
if [ "$sign_lines" -gt 0 ] && ! grep -q -- ' -ts ' "$work/untimed-command-lines"; then
    ok "QUILL_SIGN_WITHOUT_TIMESTAMP=1: osslsigncode signed $sign_lines files, none with -ts"
else
    fail "QUILL_SIGN_WITHOUT_TIMESTAMP=1: osslsigncode's command lines: $(cat "$work/untimed-command-lines")"
fi
installers_signed "$untimed" no "QUILL_SIGN_WITHOUT_TIMESTAMP=1"
rm -rf "$untimed"
[ -z "$(ls -A "$work/tmp")" ] || fail "the release without time stamps left $(ls "$work/tmp") in its TMPDIR"

signed=$work/signed
cp -a "$unsigned" "$signed"
if PATH=$work/bin:$PATH TMPDIR=$work/tmp bash scripts/release.sh --sign "$signed" >"$work/sign.log" 2>&1; then
    ok "release.sh --sign"
else
    sed 's/^/  /' "$work/sign.log" >&2
    fail "release.sh --sign"
fi
[ -z "$(ls -A "$work/tmp")" ] || fail "the release left $(ls "$work/tmp") in its TMPDIR"
installers_signed "$signed" yes "release.sh --sign"
if grep -q -- '-readpass' "$work/command-lines" && ! grep -q -F "$password" "$work/command-lines" "$work/sign.log"; then
    ok "osslsigncode read the password from its file; it is on no command line and in no output"
else
    fail "the password was on a command line or in the output, or osslsigncode did not read its file"
fi

QUILL_SIGN_CA=$keys/ca.pem QUILL_SIGN_TSA_CA=$keys/ca.pem bash "$root/tests/release/check.sh" "$signed" "$unsigned" ||
    fail "the release check of the signed release"
echo "release signing: $failures failures"
exit $((failures > 0))
