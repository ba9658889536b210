var a = 1 + 2 * 3;
function f(x, y) { var s = x + y; return s > 2 ? s : -s; }
for (var k in o) { if (k == "a") break; trace(k); }
