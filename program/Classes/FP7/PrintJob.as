// A print job of one or more pages taken from movie clips.
intrinsic class PrintJob
{
	function get orientation():String;
	function get pageHeight():Number;
	function get pageWidth():Number;
	function get paperHeight():Number;
	function get paperWidth():Number;

	function PrintJob();

	function addPage(target:Object, printArea:Object, options:Object, frameNum:Number):Boolean;
	function send():Void;
	function start():Boolean;
}
