// Functions and methods; a function object carries properties of its own.
intrinsic dynamic class Function
{
	var prototype:Object;

	function apply(thisObject:Object, argArray:Array):Object;
	function call(thisObject:Object, parameter:Object):Object;
}
