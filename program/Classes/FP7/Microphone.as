// A microphone attached to the user's computer.
intrinsic class Microphone
{
	static function get names():Array;

	function get activityLevel():Number;
	function get gain():Number;
	function get index():Number;
	function get muted():Boolean;
	function get name():String;
	function get rate():Number;
	function get silenceLevel():Number;
	function get silenceTimeOut():Number;
	function get useEchoSuppression():Boolean;

	static function get(index:Number):Microphone;

	function setGain(gain:Number):Void;
	function setRate(rate:Number):Void;
	function setSilenceLevel(silenceLevel:Number, timeOut:Number):Void;
	function setUseEchoSuppression(useEchoSuppression:Boolean):Void;

	function onActivity(active:Boolean):Void;
	function onStatus(infoObject:Object):Void;
}
