# The pause menu driven by keys as the window drives it: Escape stops the game in mid-run (no step,
# hit, sound or second of game time while it is open), Escape again goes on where it stood; Restart
# level reloads the level as a retry (the restart event, no attempt added), its click heard over
# the paused game; Quit ends the script.
source "$(dirname "$0")/../scenario_lib.sh"

run_sim pause --pref FinishedOnboarding=1 --pref ATTEMPTS=3 --script - <<'EOF_SCRIPT'
settle
chain 1 2 2 2 3 2 3 1 2 1
wait 1
state
key Escape
state
wait 12
state
key Escape
wait 1
state
wait 10
state
key Escape
key Down
key Down
state
key Enter
frames 2
state
prefs
key Escape
key Up
key Enter
state
EOF_SCRIPT

check_states pause '
running, opened, held, resumed, fought, onRestart, restarted, prefs = states
expect(len(states) == 8, "Quit ended the script: the last state is never printed")
expect(not running["paused"] and not running["menu"]["pauseMenu"], "the game plays before Escape")
expect(opened["paused"] and opened["menu"]["pauseMenu"], "Escape opens the pause menu and pauses")
for key in ("time", "realTime"):
    expect(held[key] == opened[key], "game time stands still while paused: " + key)
expect(held["frame"] - opened["frame"] == 720, "the frames still run")
expect(held["fighter"]["position"] == opened["fighter"]["position"], "the fighter stands still")
expect(held["sounds"] == [] and held["animations"] == [], "nothing plays while paused")
expect(held["menu"]["focus"] == "Panel/Resume", "the focus starts on Resume")
expect(not resumed["paused"] and not resumed["menu"]["pauseMenu"], "Escape again resumes")
expect(abs(resumed["time"] - held["time"] - 1.0) < 0.02, "the game goes on from where it stood")
expect(resumed["fighter"]["position"][2] > held["fighter"]["position"][2], "the fighter runs on")
expect(fought["fighter"]["health"] < 100, "the enemy fights once the game goes on")
expect(onRestart["menu"]["focus"] == "Panel/Restart", "Down twice reaches Restart level")
expect(restarted["sceneLoads"] == fought["sceneLoads"] + 1, "Restart level reloads the scene")
clicks = [v for v in restarted["voices"] if v == "buttonClick"]
expect(clicks, "the menu button clicks over the paused game: %s" % restarted["voices"])
expect(not restarted["paused"], "the reloaded level plays")
names = [e["event"].get("event") for e in onRestart["events"] + restarted["events"] if e["service"] == "analytics"]
expect("Level_Skipped:1" in names, "the restart is reported with the restart event: %s" % names)
starts = [e["event"] for e in restarted["events"] if e["event"].get("type") == "levelStart"]
expect(starts and starts[-1]["attempt"] == 3, "the retry adds no attempt: %s" % starts)
expect(prefs["ATTEMPTS"] == 3, "ATTEMPTS stays as it was")
'
grep -q "the game was quit" "$WORK/pause.err" || fail "Quit is not noted: $(cat "$WORK/pause.err")"
echo "pause_menu: ok"
