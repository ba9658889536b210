switch (x) { case 1: a++; case "2": b += 2; break; default: c--; }
try { throw new Error("e"); } catch (e) { trace(e.message); } finally { done = true; }
with (o) { v = [1, {p: 2}]; }
