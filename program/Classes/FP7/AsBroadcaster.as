// Turns an object into an event source with listeners; static members only.
intrinsic class AsBroadcaster
{
	static function initialize(obj:Object):Void;
}
