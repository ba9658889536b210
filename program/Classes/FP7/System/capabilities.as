// What the player and the computer it runs on can do; static members only.
intrinsic class System.capabilities
{
	static function get avHardwareDisable():Boolean;
	static function get hasAccessibility():Boolean;
	static function get hasAudio():Boolean;
	static function get hasAudioEncoder():Boolean;
	static function get hasEmbeddedVideo():Boolean;
	static function get hasMP3():Boolean;
	static function get hasPrinting():Boolean;
	static function get hasScreenBroadcast():Boolean;
	static function get hasScreenPlayback():Boolean;
	static function get hasStreamingAudio():Boolean;
	static function get hasStreamingVideo():Boolean;
	static function get hasVideoEncoder():Boolean;
	static function get isDebugger():Boolean;
	static function get language():String;
	static function get localFileReadDisable():Boolean;
	static function get manufacturer():String;
	static function get os():String;
	static function get pixelAspectRatio():Number;
	static function get playerType():String;
	static function get screenColor():String;
	static function get screenDPI():Number;
	static function get screenResolutionX():Number;
	static function get screenResolutionY():Number;
	static function get serverString():String;
	static function get version():String;
}
