// A node of an XML document tree.
intrinsic class XMLNode
{
	var attributes:Object;
	function get childNodes():Array;
	function get firstChild():XMLNode;
	function get lastChild():XMLNode;
	function get nextSibling():XMLNode;
	var nodeName:String;
	function get nodeType():Number;
	var nodeValue:String;
	function get parentNode():XMLNode;
	function get previousSibling():XMLNode;

	function XMLNode(type:Number, value:String);

	function appendChild(newChild:XMLNode):Void;
	function cloneNode(deep:Boolean):XMLNode;
	function hasChildNodes():Boolean;
	function insertBefore(newChild:XMLNode, insertPoint:XMLNode):Void;
	function removeNode():Void;
	function toString():String;
}
