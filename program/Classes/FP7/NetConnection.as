// A connection for streaming: to a media server, or null for progressive video files.
intrinsic class NetConnection
{
	function get isConnected():Boolean;
	function get uri():String;

	function NetConnection();

	function call(remoteMethod:String, resultObject:Object):Void;
	function close():Void;
	function connect(targetURI:String):Boolean;

	function onStatus(infoObject:Object):Void;
}
