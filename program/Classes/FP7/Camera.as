// A video camera attached to the user's computer.
intrinsic class Camera
{
	static function get names():Array;

	function get activityLevel():Number;
	function get bandwidth():Number;
	function get currentFps():Number;
	function get fps():Number;
	function get height():Number;
	function get index():Number;
	function get keyFrameInterval():Number;
	function get loopback():Boolean;
	function get motionLevel():Number;
	function get motionTimeOut():Number;
	function get muted():Boolean;
	function get name():String;
	function get quality():Number;
	function get width():Number;

	static function get(index:Number):Camera;

	function setKeyFrameInterval(keyFrameInterval:Number):Void;
	function setLoopback(compress:Boolean):Void;
	function setMode(width:Number, height:Number, fps:Number, favorArea:Boolean):Void;
	function setMotionLevel(motionLevel:Number, timeOut:Number):Void;
	function setQuality(bandwidth:Number, quality:Number):Void;

	function onActivity(active:Boolean):Void;
	function onStatus(infoObject:Object):Void;
}
