# The first-run tutorial: chains outside the lesson are cancelled and leave the board as it was; the
# two prescribed chains are collected and the tutorial is recorded as done.
source "$(dirname "$0")/../scenario_lib.sh"

run_sim tutorial --pref FinishedOnboarding=0 --script - <<'SCRIPT'
settle
wait 1.2
state
# move 1 begins on cell 11: a press on cell 0 starts nothing
chain 0 0 1 0 2 0 3 0
settle
state
# begins on cell 11 but ends on cell 8 with 4 blocks: cancelled
chain 1 2 2 2 3 2 3 1
settle
state
# move 1 as taught
chain 1 2 2 2 3 2 3 1 2 1
settle
wait 1.2
state
# move 2 as taught
chain 0 0 1 0 2 0 3 0
settle
state
prefs
SCRIPT

check_states tutorial '
start, pressOutside, wrongEnd, move1, move2, prefs = states
board0 = [c["type"] for c in start["board"]]
for state, what in ((pressOutside, "a chain begun outside cell 11"), (wrongEnd, "a chain ending on the wrong cell")):
    expect([c["type"] for c in state["board"]] == board0, "%s leaves the board as it was" % what)
    expect(state["selectedBlocks"] == [], "%s leaves no chain behind" % what)
    expect(state["fighter"]["lastType"] == start["fighter"]["lastType"], "%s gives the fighter nothing" % what)
expect(start["tutorial"] == {"isActive": True, "allowedToSelectTile": 11, "allowedToDeselectTile": 7,
                             "allowedCount": 5, "P1": True, "P2": False},
       "move 1 is taught from cell 11 to cell 7 with 5 blocks: %s" % start["tutorial"])
expect(move2["tutorial"]["isActive"] is False, "the tutorial ends after move 2: %s" % move2["tutorial"])
expect(move1["board"][7]["type"] == "Bonus", "move 1 is collected and leaves a bonus on cell 7: %s" % move1["board"][7])
expect(move1["fighter"]["lastType"] == "Heart", "move 1 heals the fighter")
expect(move2["board"][3]["type"] == "Bonus", "move 2 is collected and leaves a bonus on cell 3: %s" % move2["board"][3])
expect(move2["fighter"]["lastType"] == "Fist", "move 2 powers the fighter")
expect(prefs.get("FinishedOnboarding") == 1, "the finished tutorial is saved: %s" % prefs)
'
echo "tutorial: ok"
