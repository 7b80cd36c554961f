# --levels plays the level files of another folder, while the rest of the content stays the game's.
source "$(dirname "$0")/../scenario_lib.sh"

mkdir -p "$WORK/levels"
cat >"$WORK/levels/1.txt" <<'LEVEL'
SIZE 4/5
6 6 6 6 6
7 7 7 7 7
6 6 6 6 6
7 7 7 7 7
SECTIONS 1
LEVEL

run_sim own --pref FinishedOnboarding=1 --levels "$WORK/levels" --script - <<'SCRIPT'
settle
state
SCRIPT

check_states own '
board = states[0]["board"]
expect(board is not None and len(board) == 25, "the board has 25 cells")
for row, kind in enumerate(["Heart", "Kick", "Heart", "Kick"]):
    got = [board[column + row * 5]["type"] for column in range(5)]
    expect(got == [kind] * 5, "row %d of the own level holds %s blocks, got %s" % (row, kind, got))
'
echo "levels_folder: ok"
