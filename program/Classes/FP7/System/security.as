// Cross-domain permissions of the movie; static members only.
intrinsic class System.security
{
	static function allowDomain(domain:String):Void;
	static function allowInsecureDomain(domain:String):Void;
	static function loadPolicyFile(url:String):Void;
}
