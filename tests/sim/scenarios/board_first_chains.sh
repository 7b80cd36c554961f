# The first two chains of level 1 with the tutorial already done: a heart chain of 5 and a fist chain
# of 4 are collected, each leaves a bonus block of 2 where it ended, the board refills, and the
# fighter receives the power.
source "$(dirname "$0")/../scenario_lib.sh"

run_sim board --pref FinishedOnboarding=1 --script - <<'SCRIPT'
settle
state
# hearts: cell 11 to cell 7
chain 1 2 2 2 3 2 3 1 2 1
settle
state
# fists along the bottom row: cell 0 to cell 3
chain 0 0 1 0 2 0 3 0
settle
state
SCRIPT

check_states board '
start, hearts, fists = states
level1 = ["Fist", "Fist", "Fist", "Fist", "Kick",
          "Kick", "FistDown", "Heart", "Heart", "FistDown",
          "Kick", "Heart", "Heart", "Heart", "Kick",
          "FistDown", "FistDown", "Kick", "FistDown", "Kick"]
expect([c["type"] for c in start["board"][:20]] == level1,
       "the built board is level 1: %s" % [c["type"] for c in start["board"][:20]])
expect(all(c["type"] is not None for c in start["board"][20:]), "the hidden row holds five blocks")
expect(start["levelController"]["level"] == 1 and start["levelController"]["levelID"] == 1, "level 1 is played")
expect(start["playerIsPlaying"] is False, "the built board waits for the player")
health0 = start["fighter"]["stats"]["Health"]

for state, head, kind in ((hearts, 7, "Heart"), (fists, 3, "Fist")):
    cell = state["board"][head]
    expect(cell["type"] == "Bonus" and cell["bonusValue"] == 2,
           "the %s chain of 4 or more leaves a bonus of 2 on cell %d, got %s" % (kind, head, cell))
    expect(all(c["type"] is not None and not c["isMoving"] for c in state["board"][:20]),
           "after settle every visible cell holds a resting block")
    expect(state["selectedBlocks"] == [], "the chain is emptied by the release")
    expect(state["fighter"]["lastType"] == kind and state["fighter"]["lastMultiplier"] == 1,
           "the fighter took the %s chain with multiplier 1, got %s %s"
           % (kind, state["fighter"]["lastType"], state["fighter"]["lastMultiplier"]))
    expect(state["sounds"], "the %s chain was heard" % kind)
    expect(state["haptics"], "the %s chain was felt" % kind)

expect(hearts["fighter"]["stats"]["Health"] == health0 + 5,
       "5 hearts add 5 health: %s then %s" % (health0, hearts["fighter"]["stats"]["Health"]))
expect(hearts["board"][11]["type"] != "Heart" or hearts["board"][12]["type"] != "Heart"
       or hearts["board"][13]["type"] != "Heart", "the collected hearts left row 2")
for state in (start, hearts, fists):
    hud, fighter = state["hud"], state["fighter"]
    expect(hud["levelText"] == "LEVEL 1", "the HUD names level 1: %s" % hud["levelText"])
    expect(hud["powerText"] == "POWER: %d" % fighter["stats"]["Attack"] and
           hud["playerHealthText"] == str(fighter["health"]),
           "the HUD shows the fighter power and health: %s, %s" % (hud, fighter["stats"]))
    expect(hud["weaponBar"]["button"] is None, "the weapon button waits for a full bar: %s" % hud["weaponBar"])
hurt = [e for e in fists["enemies"] if e["health"] < e["healthMax"]]
expect(fists["fighter"]["stats"]["Attack"] == 3 or hurt,
       "4 fists store 3 blows or spend them on an enemy: Attack %s" % fists["fighter"]["stats"]["Attack"])
'
echo "board_first_chains: ok"
