#!/bin/sh
# Offscreen screenshots of the menus into docs/screens (GOSTOP names the program to run).
set -e
ROOT=$(cd "$(dirname "$0")/.." && pwd)
G=${GOSTOP:-$ROOT/build/gostop}
OUT=$ROOT/docs/screens
W=$(mktemp -d)
cd "$W"

# A first launch: the start scene; its run leaves a save file behind.
mkdir first
$G --offscreen --save-dir first --shot $OUT/start.png@0.5 --for 1
# The cloud copy: a record of another level and balance, written by one driven round.
mkdir other
$G --headless --save-dir other --rounds 1 --seed 3 --set m_i유저레벨=7 --set m_l유저머니=1234567 >/dev/null
# A first launch that finds a cloud backup: the load screen in its first-start mode.
mkdir -p cloudfirst/cloud && cp other/uZemVizoviZirov.100 cloudfirst/cloud/
$G --offscreen --save-dir cloudfirst --shot $OUT/load-first-start.png@1.5 --for 2

# Later launches: the title, the loading gauge, the quit popup.
mkdir later && cp first/uZemVizoviZirov.100 later/
printf 'wait 3\ntouch 480 800\n' > play.txt
$G --offscreen --save-dir later --seed 5 --script play.txt --shot $OUT/title.png@2.6 --shot $OUT/loading.png@4.2 --for 4.5
cp first/uZemVizoviZirov.100 later/
printf 'wait 3\nback\n' > quit.txt
$G --offscreen --save-dir later --script quit.txt --shot $OUT/quit.png@3.6 --for 4

# The settings over a round: at the top, scrolled down, the statistics, the load screen.
STATS="--set m_i총게임수=4 --set m_i승리=3 --set m_i패배=1 --set m_i레벨승리=3 --set m_i레벨패배=1 --set m_i최다연승=2 --set m_l총플레이타임=3725000 --set m_l누적획득금액=125000 --set m_l누적잃은금액=42000 --set m_l최고획득금액=56000 --set m_l최고획득점수=14 --set m_i고=5 --set m_i뻑=2 --set m_i유저레벨=3"
cp first/uZemVizoviZirov.100 later/
printf 'wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ndrag 480 200 480 1420\nwait 0.5\ndrag 480 300 480 600\n' > setup.txt
$G --offscreen --save-dir later --seed 5 $STATS --script setup.txt --shot $OUT/setup-top.png@13 --shot $OUT/setup-scrolled.png@15 --for 15.5
cp first/uZemVizoviZirov.100 later/
printf 'wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ndrag 480 300 480 600\nwait 0.3\ntouch 746 198\n' > stats.txt
$G --offscreen --save-dir later --seed 5 $STATS --script stats.txt --shot $OUT/statistics.png@14 --for 14.5
mkdir -p later/cloud && cp first/uZemVizoviZirov.100 later/ && cp other/uZemVizoviZirov.100 later/cloud/
printf 'wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ntouch 746 614\n' > load.txt
$G --offscreen --save-dir later --seed 5 --set m_i유저레벨=3 --script load.txt --shot $OUT/load-from-settings.png@14 --for 14.5

# The desktop's leaderboard panel (values of the driven round) and the rating information.
cp first/uZemVizoviZirov.100 later/ && cp other/gameservice.txt later/
printf 'wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ntouch 746 218\n' > boards.txt
$G --offscreen --save-dir later --seed 5 --script boards.txt --shot $OUT/leaderboards.png@14 --for 14.5
cp first/uZemVizoviZirov.100 later/
printf 'wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ndrag 480 200 480 1420\nwait 0.3\ndrag 480 300 480 700\nwait 0.3\ntouch 480 308\n' > rating.txt
$G --offscreen --save-dir later --seed 5 --script rating.txt --shot $OUT/rating.png@15.5 --for 16

# The desktop stand-in's own panels: version and licence, privacy (both from the settings'
# end), and the intermission shown in place of a rewarded video.
cp first/uZemVizoviZirov.100 later/
printf 'wait 3\ntouch 480 800\nwait 9\ntouch 480 744\nwait 1\ndrag 480 200 480 1420\nwait 0.3\ndrag 480 200 480 1420\nwait 0.3\ntouch 480 868\nwait 1.5\nback\nwait 0.5\ntouch 480 448\n' > panels.txt
$G --offscreen --save-dir later --seed 5 --script panels.txt --shot $OUT/desktop-version.png@15 --shot $OUT/desktop-privacy.png@17.5 --for 18
"$(dirname "$G")/tools/panelshot" "$(dirname "$G")/assets" $OUT/desktop-intermission.png
rm -rf "$W"
