// The wrapper class of true and false.
intrinsic class Boolean
{
	function Boolean(value:Object);

	function toString():String;
	function valueOf():Boolean;
}
