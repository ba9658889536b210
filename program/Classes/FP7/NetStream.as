// A stream of video and audio over a network connection.
intrinsic class NetStream
{
	function get bufferLength():Number;
	function get bufferTime():Number;
	function get bytesLoaded():Number;
	function get bytesTotal():Number;
	function get currentFps():Number;
	function get liveDelay():Number;
	function get time():Number;

	function NetStream(connection:NetConnection);

	function attachAudio(source:Microphone):Void;
	function attachVideo(source:Camera, snapshotMilliseconds:Number):Void;
	function close():Void;
	function pause(flag:Boolean):Void;
	function play(name:Object, start:Number, len:Number, reset:Object):Void;
	function publish(name:String, howToPublish:String):Void;
	function receiveAudio(flag:Boolean):Void;
	function receiveVideo(flag:Object):Void;
	function seek(offset:Number):Void;
	function send(handlerName:String):Void;
	function setBufferTime(bufferTime:Number):Void;

	function onStatus(infoObject:Object):Void;
}
