onClipEvent (load) { this._x = 10; }
onClipEvent (enterFrame) { _rotation += 5; }
on (keyPress "<Space>") { gotoAndPlay("Scene 2", "start"); }
