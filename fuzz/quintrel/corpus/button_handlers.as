on (press, release) { getURL("http://example.com", "_blank", "POST"); }
on (keyPress "a") { tellTarget("/m") { stop(); } }
