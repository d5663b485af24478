#!/usr/bin/env bash
# The attacks of a hostile player, end to end over HTTPS against the local server as the README
# starts it (server/start-local.sh, in a data folder of its own): another player's inbox, gifts and
# messages without a session and with another player's session, a gift to a stranger, TLS 1.1, two
# Content-Length headers, an encoded NUL, and the database files' modes; then a forged round report
# (the most in every field, one card in the first hotel) right after its purchase and after the
# round's whole time, on a second start of the server whose clock runs 40 times faster (libfaketime).
# Prints each answer and the victim's chips, coins, inbox rows and sends before and after, and what
# each forged report was paid. Needs a build (BUILD, default build).
#   bash bench/server/attacks.sh
set -uo pipefail
cd "$(dirname "$0")/../.."
work=$(mktemp -d /tmp/pellamor-attacks-XXXXXX)
export XDG_DATA_HOME=$work/data
eval "$(BUILD=${BUILD:-build} bash server/start-local.sh 2>/dev/null)"
tool=${BUILD:-build}/apps/tool/pellamor-tool
ca=$PELLAMOR_CA_FILE; url=$PELLAMOR_SERVER_URL
jar() { echo "$work/$1.jar"; }
# call DEVICEJAR PATH PARAM FIELDS
call() { local j=$1 p=$2 n=$3 f=$4; curl -s --cacert "$ca" -b "$(jar $j)" -c "$(jar $j)" "$url$p?$n=$($tool encode "$f")"; echo; }
login() { call $1 /user_new/loginUser loginInfo "$2::Pixel7::14::en::com.corvane.Pellamor::1.3.3::$3::sdk=34::"; }
echo "== victim Ben (9002) and Ada (9001) log in with Facebook"
login ben dev-ben SANDBOX-FACEBOOK-TOKEN-2 | head -c 200; echo
login ada dev-ada SANDBOX-FACEBOOK-TOKEN | head -c 120; echo
call ada /user_new/sendGift giftInfo "9001::9002::gift"
db=$(ls "$work"/data/pellamor-server/pellamor-*.db)
snap() { sqlite3 "$db" "SELECT chips, coins FROM accounts WHERE facebook_id='9002'; SELECT COUNT(*) FROM inbox WHERE to_facebook_id='9002'; SELECT COUNT(*) FROM social_sends WHERE from_facebook_id='9002';" | tr '\n' ' '; }
gift=$(sqlite3 "$db" "SELECT id FROM inbox WHERE to_facebook_id='9002' LIMIT 1")
echo "Ben before: $(snap)"
touch "$work/nobody.jar"
echo "== a client that never logged in: Ben's inbox, accept Ben's gift, delete it, send in Ben's name"
call nobody /user_new/getInbox inboxInfo "9002"
call nobody /user_new/allowInbox inboxInfo "gift::$gift"
call nobody /user_new/allowInbox inboxInfo "delete::$gift"
call nobody /user_new/sendGift giftInfo "9002::9001::request"
echo "== Ada's own session naming Ben"
call ada /user_new/getInbox inboxInfo "9002"
call ada /user_new/allowInbox inboxInfo "gift::$gift"
call ada /user_new/sendGift giftInfo "9002::9001::gift"
echo "Ben after: $(snap)"
echo "== Ben's own requests"
call ben /user_new/getInbox inboxInfo "9002" | head -c 160; echo
call ben /user_new/allowInbox inboxInfo "gift::$gift" | head -c 120; echo
echo "Ben now: $(snap)"
echo "== a gift to a player who is nobody's friend"
login eve dev-eve "" >/dev/null
sqlite3 "$db" "SELECT COUNT(*) FROM facebook_friends WHERE facebook_id='9001'"
call ada /user_new/sendGift giftInfo "9001::9999::gift"
echo "== TLS 1.1, two Content-Length headers, an encoded NUL"
port=${PELLAMOR_SERVER_URL#https://127.0.0.1:}; port=${port%%/*}
echo | openssl s_client -connect 127.0.0.1:$port -tls1_1 -cipher 'DEFAULT:@SECLEVEL=0' 2>&1 | grep -E "^(CONNECTED|.*alert|.*error)" | head -2
curl -s -o /dev/null -w "%{http_code} (curl rc %{exitcode})\n" --cacert "$ca" -X POST -H "Content-Length: 1" -H "Content-Length: 30" -d x "$url/notice/checkMaintenanceData" --max-time 3
curl -s -o /dev/null -w "images/fb9002.png%%00.png: %{http_code}\n" --cacert "$ca" "$url/images/fb9002.png%00.png"
stat -c '%a %n' "$work"/data/pellamor-server "$work"/data/pellamor-server/pellamor-*.db*
kill "$PELLAMOR_SERVER_PID"
wait "$PELLAMOR_SERVER_PID" 2>/dev/null
echo "== a forged round report: 2147483647 in every field, one card in the first hotel"
export FAKETIME="+0 x40" LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
eval "$(BUILD=${BUILD:-build} PORT=8444 bash server/start-local.sh 2>/dev/null)"
unset FAKETIME LD_PRELOAD
url=$PELLAMOR_SERVER_URL
db=$(ls "$work"/data/pellamor-server/pellamor-8444.db)
most=2147483647
for wait in 0 440; do
  rm -f "$(jar forger)"
  id=$(login forger "dev-forger-$wait" "" | sed -n 's/.*"user_id":"\{0,1\}\([0-9]*\).*/\1/p')
  round=$(call forger /user_new/getGameInfo playInfo "$id::1::1::1.3.3" | sed -n 's/.*"round":\([0-9]*\).*/\1/p')
  sleep $((wait / 40))
  call forger /user_new/finishGame finishInfo "$id::$most::$most::$most::$most::0::0::0::0::0::0::-1::$round" >/dev/null
  echo "reported $wait s (server time) after the purchase: paid $(sqlite3 "$db" "SELECT 'xp ' || xp || ', coins ' || coins || ', chips ' || chips || ', keys ' || keys FROM reports WHERE round_id = $round")"
  sqlite3 "$db" "SELECT detail FROM audit WHERE kind = 'report_clamped' AND round_id = $round"
done
kill "$PELLAMOR_SERVER_PID"
wait "$PELLAMOR_SERVER_PID" 2>/dev/null
rm -rf "$work"
