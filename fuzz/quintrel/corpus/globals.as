var s = "esc\t\u0041\x42"; x = 0x1F + .5e3; ifFrameLoaded(2) { play(); } duplicateMovieClip(a, "b", 1); startDrag("m", true, 0, 0, 10, 10);
#initclip 1
Object.registerClass("id", Foo);
#endinitclip
