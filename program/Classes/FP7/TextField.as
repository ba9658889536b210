// Dynamic and input text fields: content, formatting, scrolling and focus.
intrinsic dynamic class TextField
{
	var _alpha:Number;
	var autoSize:Object;
	var background:Boolean;
	var backgroundColor:Number;
	var border:Boolean;
	var borderColor:Number;
	function get bottomScroll():Number;
	var condenseWhite:Boolean;
	var embedFonts:Boolean;
	var _height:Number;
	var _highquality:Number;
	var hscroll:Number;
	var html:Boolean;
	var htmlText:String;
	function get length():Number;
	var maxChars:Number;
	function get maxhscroll():Number;
	function get maxscroll():Number;
	var menu:ContextMenu;
	var mouseWheelEnabled:Boolean;
	var multiline:Boolean;
	var _name:String;
	var _parent:MovieClip;
	var password:Boolean;
	var _quality:String;
	var restrict:String;
	var _rotation:Number;
	var scroll:Number;
	var selectable:Boolean;
	var _soundbuftime:Number;
	var styleSheet:TextField.StyleSheet;
	var tabEnabled:Boolean;
	var tabIndex:Number;
	function get _target():String;
	var text:String;
	var textColor:Number;
	function get textHeight():Number;
	function get textWidth():Number;
	var type:String;
	function get _url():String;
	var variable:String;
	var _visible:Boolean;
	var _width:Number;
	var wordWrap:Boolean;
	var _x:Number;
	function get _xmouse():Number;
	var _xscale:Number;
	var _y:Number;
	function get _ymouse():Number;
	var _yscale:Number;

	static function getFontList():Array;

	function addListener(listener:Object):Boolean;
	function getDepth():Number;
	function getNewTextFormat():TextFormat;
	function getTextFormat(beginIndex:Number, endIndex:Number):TextFormat;
	function removeListener(listener:Object):Boolean;
	function removeTextField():Void;
	function replaceSel(newText:String):Void;
	function replaceText(beginIndex:Number, endIndex:Number, newText:String):Void;
	function setNewTextFormat(format:TextFormat):Void;
	function setTextFormat(beginIndexOrFormat:Object, endIndexOrFormat:Object, format:TextFormat):Void;

	function onChanged(changedField:TextField):Void;
	function onKillFocus(newFocus:Object):Void;
	function onScroller(scrolledField:TextField):Void;
	function onSetFocus(oldFocus:Object):Void;
}
