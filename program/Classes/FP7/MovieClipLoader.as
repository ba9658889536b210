// Loads movies and images into clips and reports their progress to listeners.
intrinsic class MovieClipLoader
{
	function MovieClipLoader();

	function addListener(listener:Object):Boolean;
	function getProgress(target:Object):Object;
	function loadClip(url:String, target:Object):Boolean;
	function removeListener(listener:Object):Boolean;
	function unloadClip(target:Object):Boolean;

	function onLoadComplete(target:MovieClip):Void;
	function onLoadError(target:MovieClip, errorCode:String):Void;
	function onLoadInit(target:MovieClip):Void;
	function onLoadProgress(target:MovieClip, loadedBytes:Number, totalBytes:Number):Void;
	function onLoadStart(target:MovieClip):Void;
}
