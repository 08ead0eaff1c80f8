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
# Neither run leaves a temporary folder behind.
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

signed=$work/signed
cp -a "$unsigned" "$signed"
if PATH=$work/bin:$PATH TMPDIR=$work/tmp bash scripts/release.sh --sign "$signed" >"$work/sign.log" 2>&1; then
    ok "release.sh --sign"
else
    sed 's/^/  /' "$work/sign.log" >&2
    fail "release.sh --sign"
fi
[ -z "$(ls -A "$work/tmp")" ] || fail "the release left $(ls "$work/tmp") in its TMPDIR"
if grep -q -- '-readpass' "$work/command-lines" && ! grep -q -F "$password" "$work/command-lines" "$work/sign.log"; then
    ok "osslsigncode read the password from its file; it is on no command line and in no output"
else
    fail "the password was on a command line or in the output, or osslsigncode did not read its file"
fi

QUILL_SIGN_CA=$keys/ca.pem QUILL_SIGN_TSA_CA=$keys/ca.pem bash "$root/tests/release/check.sh" "$signed" "$unsigned" ||
    fail "the release check of the signed release"
echo "release signing: $failures failures"
exit $((failures > 0))
