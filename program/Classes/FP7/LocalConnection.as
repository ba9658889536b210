// Calls between movies playing on the same computer; receiving methods are added to the instance.
intrinsic dynamic class LocalConnection
{
	function LocalConnection();

	function close():Void;
	function connect(connectionName:String):Boolean;
	function domain():String;
	function send(connectionName:String, methodName:String, args:Object):Boolean;

	function allowDomain(sendingDomain:String):Boolean;
	function allowInsecureDomain(sendingDomain:String):Boolean;
	function onStatus(infoObject:Object):Void;
}
