// A video object on the stage that shows a stream or a camera.
intrinsic class Video
{
	var _alpha:Number;
	var deblocking:Number;
	var _height:Number;
	function get height():Number;
	var _name:String;
	var _parent:MovieClip;
	var _rotation:Number;
	var smoothing:Boolean;
	var _visible:Boolean;
	var _width:Number;
	function get width():Number;
	var _x:Number;
	function get _xmouse():Number;
	var _xscale:Number;
	var _y:Number;
	function get _ymouse():Number;
	var _yscale:Number;

	function attachVideo(source:Object):Void;
	function clear():Void;
}
