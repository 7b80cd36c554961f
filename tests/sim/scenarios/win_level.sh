# Level 1 played to a win by a simple player: it links the longest chain it can see (hearts when the
# fighter is low), until the level is over; the next scene load brings level 2, which is saved. The
# sounds the game asked for and the voices the mix started of them are counted over the whole run.
source "$(dirname "$0")/../scenario_lib.sh"

mkdir -p "$WORK/win"
python3 - "$SIM" "$WORK/win" <<'PY'
import collections, json, subprocess, sys

sim_path, data_dir = sys.argv[1], sys.argv[2]
sim = subprocess.Popen([sim_path, "--seed", "7", "--data-dir", data_dir, "--pref", "FinishedOnboarding=1",
                        "--script", "-"], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

def fail(message):
    sim.kill()
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)

def send(*commands):
    for command in commands:
        sim.stdin.write(command + "\n")
    sim.stdin.flush()

def ask(command):
    send(command)
    line = sim.stdout.readline()
    if not line:
        fail("the simulator stopped answering after " + command)
    return json.loads(line)

ATTACKS = ("Fist", "FistDown", "Kick")

def longest_chain(board, kinds):
    """The longest path of touching cells (diagonals too) of one kind, bonus blocks allowed inside."""
    best = []
    def grow(path, kind):
        nonlocal best
        if len(path) > len(best):
            best = list(path)
        if len(path) == 8:
            return
        column, row = path[-1] % 5, path[-1] // 5
        for dc in (-1, 0, 1):
            for dr in (-1, 0, 1):
                c, r = column + dc, row + dr
                cell = c + r * 5
                if 0 <= c < 5 and 0 <= r < 4 and cell not in path and board[cell] \
                        and board[cell]["type"] in (kind, "Bonus"):
                    path.append(cell)
                    grow(path, kind)
                    path.pop()
    for start in range(20):
        if board[start] and board[start]["type"] in kinds:
            grow([start], board[start]["type"])
    return best

send("settle")
chains = 0
events = []
requests = collections.Counter()
voices = collections.Counter()
def count(state):
    requests.update(state["sounds"])
    voices.update(state["voices"])
while True:
    state = ask("state")
    count(state)
    events += [sent["event"] for sent in state["events"]]
    if state["levelController"]["isGameOver"]:
        break
    if chains == 60:
        fail("level 1 not over after 60 chains: %s" % json.dumps(state["fighter"]))
    fighter = state["fighter"]
    low = fighter["health"] < fighter["healthMax"] // 2
    path = longest_chain(state["board"], ("Heart",) if low else ATTACKS)
    if len(path) < 2:
        path = longest_chain(state["board"], ATTACKS + ("Heart",))
    if len(path) < 2:
        send("wait 3", "settle")  # the board reshuffles when no chain is left
        continue
    send("chain " + " ".join("%d %d" % (cell % 5, cell // 5) for cell in path), "settle")
    chains += 1

over = state
if over["fighter"]["health"] <= 0:
    fail("the fighter lost level 1 after %d chains" % chains)
send("until-scene-load")
after = ask("state")
count(after)
events += [sent["event"] for sent in after["events"]]
prefs = ask("prefs")
send("quit")
sim.wait(timeout=30)

if after["sceneLoads"] != over["sceneLoads"] + 1:
    fail("the win loads the scene once more: %s then %s" % (over["sceneLoads"], after["sceneLoads"]))
if after["levelController"]["level"] != 2:
    fail("the reloaded scene plays level 2, got %s" % after["levelController"])
if prefs.get("LEVEL") != 2 or prefs.get("ATTEMPTS") != 1:
    fail("level 2 with attempt 1 is saved: %s" % prefs)
if {"type": "progression", "status": "complete", "name": "1"} not in events:
    fail("the win reports level 1 complete: %s" % [e for e in events if e.get("type") == "progression"])
if sim.returncode != 0:
    fail("the simulator ended with %d" % sim.returncode)
for clip, voiced in voices.items():
    if voiced > requests[clip]:
        fail("%s: %d voices of %d requests" % (clip, voiced, requests[clip]))
if sum(voices.values()) >= sum(requests.values()):
    fail("nothing was merged: %d requests, %d voices" % (sum(requests.values()), sum(voices.values())))
merged = sorted(((requests[c] - voices[c], c) for c in requests if requests[c] > voices[c]), reverse=True)
print("won level 1 in %d chains; %d sound requests, %d voices (most merged: %s)" % (
    chains, sum(requests.values()), sum(voices.values()),
    ", ".join("%s %d of %d" % (c, voices[c], requests[c]) for _, c in merged[:4])))
PY
echo "win_level: ok"
