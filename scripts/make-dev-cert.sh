#!/usr/bin/env bash
# Makes a development certificate authority and a server certificate for 127.0.0.1 / localhost,
# and a development store signing key pair, once, outside git. The game trusts the CA
# (PELLAMOR_CA_FILE); pellamor-server uses the server pair and checks store receipts against
# store.pub.pem; the desktop host's sandbox store signs its purchases with store.key
# (PELLAMOR_STORE_SIGNING_KEY).
#   scripts/make-dev-cert.sh [folder]     (default: ~/.local/share/pellamor/dev-ca)
# Prints the paths. Keys never leave the folder and are readable by the owner only.
set -euo pipefail
dir=${1:-"${XDG_DATA_HOME:-$HOME/.local/share}/pellamor/dev-ca"}
mkdir -p "$dir"
chmod 700 "$dir"
cd "$dir"
umask 077
if [ ! -s ca.key ] || [ ! -s ca.crt ]; then
  openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.crt -days 3650 \
    -subj "/CN=Pellamor Development CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
fi
if [ ! -s server.key ] || [ ! -s server.crt ] || ! openssl verify -CAfile ca.crt server.crt >/dev/null 2>&1; then
  openssl req -newkey rsa:2048 -nodes -keyout server.key -out server.csr -subj "/CN=127.0.0.1" 2>/dev/null
  printf '%s\n' "basicConstraints=CA:FALSE" "keyUsage=critical,digitalSignature,keyEncipherment" \
    "extendedKeyUsage=serverAuth" "subjectAltName=IP:127.0.0.1,IP:::1,DNS:localhost" > server.ext
  openssl x509 -req -in server.csr -CA ca.crt -CAkey ca.key -CAcreateserial -out server.crt -days 825 \
    -extfile server.ext 2>/dev/null
  rm -f server.csr server.ext
fi
if [ ! -s store.key ] || [ ! -s store.pub.pem ]; then
  openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out store.key 2>/dev/null
  openssl pkey -in store.key -pubout -out store.pub.pem 2>/dev/null
fi
chmod 644 ca.crt server.crt store.pub.pem
echo "CA certificate:     $dir/ca.crt"
echo "server certificate: $dir/server.crt"
echo "server key:         $dir/server.key"
echo "store signing key:  $dir/store.key"
echo "store public key:   $dir/store.pub.pem"
