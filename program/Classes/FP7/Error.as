// The error object thrown by scripts and caught with try and catch.
intrinsic class Error
{
	var message:String;
	var name:String;

	function Error(message:String);

	function toString():String;
}
